// Reading the dictation service's recognition results and assembling them
// into text: which pieces are settled (to commit) and which may still change
// (held back and shown as preedit).
#pragma once

#include <string>
#include <vector>

enum IatResultType {
    eIatResultType_NoPgs = 0,   // no "pgs": the text stands on its own
    eIatResultType_PgsRpl = 1,  // "pgs" is "rpl": replaces the held-back text
    eIatResultType_PgsApd = 2,  // any other "pgs": follows the held-back text
};

// Parses one result (the service's "data"."result" object as JSON text).
// Appends the recognised words to `ans`. Returns 0, or -1 when `text` is not
// a JSON object (the outputs are then left as they were).
int paserIatResultPgs(const char* text, std::string& ans, IatResultType& type, bool& last);

// What one result asks the input method to do.
struct IatResultActions {
    std::vector<std::string> commits;  // settled texts, in order, never empty
    bool showPreedit = false;          // when true, show `preedit` (may be empty)
    std::string preedit;
};

// Holds back the text the service may still replace and decides what is
// committed. One instance per dictation; it is not thread safe.
class IatResultAssembler {
public:
    // Feeds one "result" answer. A text without braces is taken as plain text
    // and committed as it is; a text that does not parse changes nothing.
    IatResultActions feed(const std::string& text);
    // The dictation ended: whatever is still held back is settled now, so
    // nothing spoken is lost and nothing crosses into the next dictation.
    IatResultActions finish();
    const std::string& heldBack() const { return pgs_; }

private:
    static void addCommit(IatResultActions& actions, const std::string& text);
    std::string pgs_;
};
