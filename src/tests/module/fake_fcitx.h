// A fake fcitx 4 host for the module's tests: it implements the part of
// fcitx's core library the module calls (input-method and status
// registration, hooks, hotkey filters, the input window, commits, timers),
// records what the module did, and drives the module's callbacks the way
// fcitx does (a key press, then a redraw when the key was used).
//
// One host per process, reset between tests. Everything runs on the test's
// thread, like fcitx's own.
#pragma once

#include <fcitx/candidate.h>
#include <fcitx/hook.h>
#include <fcitx/ime.h>
#include <fcitx/instance.h>
#include <fcitx/ui.h>

#include <deque>
#include <string>
#include <vector>

namespace fake_fcitx {

struct Status {
    std::string name;
    bool complex = true;
    FcitxUIStatus simple{};           // what the host hands out when !complex
    FcitxUIComplexStatus detailed{};  // what the host hands out when complex
    std::string shortText;
    std::string longText;
    bool visible = true;
    // The module's items: the toggle and icon it registered.
    void (*toggle)(void*) = nullptr;
    const char* (*icon)(void*) = nullptr;
    void* arg = nullptr;
    // Other add-ons' statuses: the state and the texts that show it.
    bool on = false;
    std::string onText, offText;
    int toggles = 0;  // FcitxUIUpdateStatus
    int redraws = 0;  // FcitxUIRefreshStatus
};

struct Candidate {
    std::string text;
    FcitxMessageType type;
    FcitxCandidateWord word;  // as appended (callback, owner, priv)
};

struct Host {
    FcitxInstance* instance = nullptr;

    // The input method the module registered.
    std::string imName;
    void* imArg = nullptr;
    FcitxIMIFace iface{};
    int imRegistrations = 0;
    bool wenloraCurrent = true;

    std::deque<Status> statuses;
    std::vector<FcitxHotkeyHook> hotkeyFilters;
    std::vector<FcitxIMEventHook> resetHooks, focusHooks, unfocusHooks, imChangedHooks;

    bool focused = true;  // an input context has the focus
    std::vector<std::string> commits;
    int switchKey = 2;  // FcitxGlobalConfig::iSwitchKey (2: left Shift, fcitx's default)

    // The input window as the module left it.
    std::string preedit, clientPreedit;
    std::vector<int> preeditTypes, clientPreeditTypes;
    int cursor = -1, clientCursor = -1;
    std::vector<Candidate> candidates;
    std::string labels;
    int pageSize = 0;
    bool hasPrev = false, hasNext = false;
    FcitxPaging paging = nullptr;
    void* pagingArg = nullptr;
    int layoutHint = -1;
    // Windows the module built with a composition in them (it shows the
    // cursor of each).
    int compositionWindows = 0;

    struct Timeout {
        uint64_t id;
        long delayMs;
        FcitxTimeoutCallback callback;
        void* arg;
    };
    std::vector<Timeout> timeouts;
    // fcitx stops before its loop gets to the timers: none runs.
    bool holdTimers = false;
    uint64_t nextTimeoutId = 1;

    std::vector<std::string> contexts;  // names set through FcitxInstanceSetContext
    std::string currentUI;               // the user interface's add-on name, "" for none

    // fcitx's notification add-on: loaded or not, and what it was asked to
    // show (summary and body of each desktop notification).
    bool notificationAddon = true;
    struct Notification {
        std::string appName, icon, summary, body;
    };
    std::vector<Notification> notifications;
};

Host& host();
// A fresh host with a new instance (the module's own state is not touched).
void reset();

// Adds a status of another add-on ("punc", "fullwidth", "chttrans"): a
// complex one tells its state by its text only, a simple one also by its
// state query.
Status& addHostStatus(const std::string& name, bool complex, const std::string& onText,
                      const std::string& offText, bool on);
Status* findStatus(const std::string& name);
int countStatuses(const std::string& name);
// The hotkey filter registered under `name` (its hotkey's desc), or null.
const FcitxHotkeyHook* hotkeyFilter(const std::string& name);
// Shows or hides a status as the host would.
void setVisible(Status& status, bool visible);

// fcitx's handling of one key press: hotkey filters first, then the input
// method; a used key redraws the input window. The key's raw symbol and
// state are what the module reads from the input state. Then, as fcitx's
// loop does after the events it read, the timers of no delay run.
INPUT_RETURN_VALUE press(FcitxKeySym sym, unsigned state = 0);
// Keys fcitx read together (typed faster than it handles them): each is
// handled as by press, and the timers of no delay run once after the last.
void pressTogether(const std::vector<FcitxKeySym>& syms);
INPUT_RETURN_VALUE release(FcitxKeySym sym, unsigned state = 0);
// Types a run of lower-case letters, digits and spaces.
void type(const std::string& keys);
// The host's ResetIM (focus change, the application's reset).
void resetInput();
// Runs the timers that are due (all of them: time does not pass here).
void runTimers();
// The IM-changed hooks, with `wenlora` current or not.
void changeIM(bool wenlora);

// All commits joined, then forgotten.
std::string takeCommits();

}  // namespace fake_fcitx
