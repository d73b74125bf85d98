// Helpers for driving a typing session in tests: type keys, read the window.
#pragma once

#include <string>
#include <vector>

#include "rime_context.h"
#include "zor_session.h"

struct Window {
    bool shown = false;
    std::string preedit;
    int cursor = 0;
    int selStart = 0;
    std::string preview;
    std::vector<std::string> candidates;
    int pageNo = 0;
    bool lastPage = false;
    int highlighted = 0;
};

inline Window windowOf(ZorSession& sess) {
    Window w;
    mutex_guard<thread_mutex> guard(sess.SessionLock());
    RimeContext ctx{};
    w.shown = sess.GetContext(&ctx);
    if (!w.shown) return w;
    w.preedit = ctx.composition.preedit ? ctx.composition.preedit : "";
    w.cursor = ctx.composition.cursor_pos;
    w.selStart = ctx.composition.sel_start;
    w.preview = ctx.commit_text_preview ? ctx.commit_text_preview : "";
    for (int i = 0; i < ctx.menu.num_candidates; ++i) w.candidates.push_back(ctx.menu.candidates[i].text);
    w.pageNo = ctx.menu.page_no;
    w.lastPage = ctx.menu.is_last_page;
    w.highlighted = ctx.menu.highlighted_candidate_index;
    return w;
}

// Feeds each character as a key; returns the result of the last one.
inline int typeKeys(ZorSession& sess, Engine& e, const std::string& keys) {
    int rc = ZorSession::ZOR_TO_PROCESS;
    for (char c : keys) rc = sess.ProcessKey(&e, static_cast<unsigned char>(c));
    return rc;
}

// What the module does with a key: process it, commit on a selection, and
// when the key ends the composition, commit that and process the key again.
// `wentOn` (when given) tells whether the key then went on to the application.
inline std::string pressKey(ZorSession& sess, Engine& e, ZorKeySym key, bool* wentOn = nullptr) {
    std::string text;
    int rc = sess.ProcessKey(&e, key);
    if (rc == ZorSession::ZOR_END_AND_PROCESS) {
        sess.EndComposition(&e, text);
        rc = sess.ProcessKey(&e, key);
    }
    if (rc == ZorSession::ZOR_COMMIT_RESULT) {
        std::string chosen;
        sess.GetCommit(&e, key, chosen);
        text += chosen;
    }
    sess.LearnChosen(&e);  // the module's timer once the key is answered
    if (wentOn) *wentOn = rc == ZorSession::ZOR_TO_PROCESS;
    return text;
}
