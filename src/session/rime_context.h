// The record the typing session fills for the candidate window: the
// composition (preedit with cursor and selection), one page of candidates
// and the text a commit of the first candidate would give.
//
// Every buffer a record points to belongs to the session that filled it. It
// stays valid until the caller's next call on that session, and the caller
// holds the session's lock while it reads the record.
#pragma once

struct RimeCandidate {
    char* text;     // UTF-8
    char* comment;  // always null
    void* reserved;
};

struct RimeComposition {
    int length;      // bytes of preedit
    int cursor_pos;  // byte offset of the cursor in preedit
    int sel_start;   // bytes of the words already chosen
    int sel_end;
    char* preedit;   // UTF-8
};

struct RimeMenu {
    int page_size;
    int page_no;
    bool is_last_page;
    int highlighted_candidate_index;
    int num_candidates;
    RimeCandidate* candidates;
    char* select_keys;  // always null
};

struct RimeContext {
    int data_size;  // not used
    RimeComposition composition;
    RimeMenu menu;
    char* commit_text_preview;  // UTF-8; null when nothing can be committed
    char** select_labels;       // not used
};
