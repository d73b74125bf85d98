// Keeps the candidate-panel program running while the settings ask for it
// ([common] start_norvish_qimpanel): ends stale copies of the same program
// left by this user on the same X display, starts it, and starts it again
// when it ends. A panel of another session of the user (another display)
// is never touched: the two sessions would end each other's panel forever.
//
// A program that is missing or ends soon after its start is restarted after
// a growing pause (one second doubling up to five minutes), so a broken
// panel never makes the module spin; a run of a minute or more resets the
// pause. Stop() ends the panel the keeper started (asking with SIGTERM
// first) and joins the thread.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "stoppable_thread.h"

struct RestartLimits {
    std::chrono::milliseconds first{1000};
    std::chrono::milliseconds longest{300000};
    std::chrono::milliseconds healthyRun{60000};  // a run this long resets the pause
};

// The pause before the next start of a program that ended.
class RestartBackoff {
public:
    using Limits = RestartLimits;
    explicit RestartBackoff(Limits limits = Limits()) : limits_(limits), next_(limits.first) {}
    // The pause after a run of `ranFor` (zero: the start failed).
    std::chrono::milliseconds after(std::chrono::milliseconds ranFor);

private:
    Limits limits_;
    std::chrono::milliseconds next_;
};

class PanelKeeper {
public:
    struct Options {
        std::string program;            // absolute path of the panel program
        std::string display;            // the session's X display; the panel is started on it
        std::function<bool()> enabled;  // read before every start
        std::chrono::milliseconds idlePoll{1000};  // re-check while disabled
        std::chrono::milliseconds termGrace{2000}; // SIGTERM to SIGKILL
        RestartLimits backoff;
    };

    PanelKeeper() = default;
    ~PanelKeeper();
    PanelKeeper(const PanelKeeper&) = delete;
    PanelKeeper& operator=(const PanelKeeper&) = delete;

    // False (nothing started) while the thread runs.
    bool start(Options options);
    void stop();

    // Starts made so far (tests).
    int starts() const;
    // The running panel, 0 when none.
    pid_t child() const;

private:
    void run(const Options& options);
    void setChild(pid_t pid);

    mutable std::mutex mutex_;
    int starts_ = 0;   // guarded by mutex_
    pid_t child_ = 0;  // guarded by mutex_
    // Declared last: started after the members it uses, joined before they go.
    StoppableThread worker_;
};
