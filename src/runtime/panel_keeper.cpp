/*
 * Keeps one child program running from a worker thread until stop(). run() idles while the options
 * say disabled; otherwise it ends stale copies on the same display, spawns the program and polls
 * it until it ends or a stop is asked for. RestartBackoff sets the pause after an exit or a failed
 * start. The loop's waits go through worker_.pauseFor(), where true means stop, and the child's
 * pid and the start count are shared with callers under the mutex.
 */
#include "panel_keeper.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "process_table.h"
#include "vexlelog.h"

extern char** environ;

// Returns the current pause and doubles the stored one up to `longest`; a run of at least
// `healthyRun` goes back to `first`. With next_ at 1 s and `longest` at 5 s, short runs give
// pauses of 1, 2, 4, 5 and 5 s.
std::chrono::milliseconds RestartBackoff::after(std::chrono::milliseconds ranFor) {
    if (ranFor >= limits_.healthyRun) next_ = limits_.first;
    const std::chrono::milliseconds pause = next_;
    next_ = std::min(next_ * 2, limits_.longest);
    return pause;
}

PanelKeeper::~PanelKeeper() { stop(); }

bool PanelKeeper::start(Options options) {
    return worker_.start([this, options = std::move(options)] { run(options); });
}

void PanelKeeper::stop() { worker_.stop(); }

int PanelKeeper::starts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return starts_;
}

pid_t PanelKeeper::child() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return child_;
}

void PanelKeeper::setChild(pid_t pid) {
    std::lock_guard<std::mutex> lock(mutex_);
    child_ = pid;
    // A pid of 0 clears the child and is not counted as a start.
    if (pid) ++starts_;
}

namespace {

// Reaps `pid` when it has ended. With SIGCHLD ignored by the host the system
// reaps it and waitpid reports ECHILD: that too means it ended.
bool hasEnded(pid_t pid) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // A result of 0 means the child still runs. Once this returns true the system may reuse the
    // pid, so nothing may signal it afterwards.
    return r == pid || (r < 0 && errno == ECHILD);
}

// Asks our own child to end (SIGTERM), then ends it (SIGKILL), and reaps it.
void endChild(pid_t pid, std::chrono::milliseconds grace) {
    ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    // The child is checked before the clock, so one that ended during the last sleep is reaped and
    // not killed.
    while (!hasEnded(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The environment the panel starts with: ours, on `display`.
std::vector<std::string> panelEnvironment(const std::string& display) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) env.push_back(*entry);
    }
    // An empty `display` leaves the variable unset; our own value was already left out above.
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

}  // namespace

void PanelKeeper::run(const Options& options) {
    RestartBackoff backoff(options.backoff);
    bool reportedMissing = false;
    for (;;) {
        if (!options.enabled()) {
            if (worker_.pauseFor(options.idlePoll)) return;
            continue;
        }
        for (pid_t stale : process_table::find(options.program, ::getuid())) {
            // The same program run by the same user on another display is left alone.
            if (process_table::environmentValue(stale, "DISPLAY") != options.display) continue;
            VEXLELOG_INFO("qimStartSvc | ending the stale panel %d", stale);
            process_table::end(stale, options.termGrace);
        }
        std::vector<char*> argv = {const_cast<char*>(options.program.c_str()), nullptr};
        std::vector<std::string> envText = panelEnvironment(options.display);
        std::vector<char*> envp;
        // These pointers lead into envText, which is complete by now and must stay unchanged until
        // the spawn has read them.
        for (std::string& entry : envText) envp.push_back(&entry[0]);
        envp.push_back(nullptr);
        pid_t pid = 0;
        // Checked first: some spawn paths report a missing program only
        // through the child's exit status.
        int rc = ::access(options.program.c_str(), X_OK) == 0 ? 0 : errno;
        if (rc == 0) rc = ::posix_spawn(&pid, options.program.c_str(), nullptr, nullptr, argv.data(), envp.data());
        const auto startedAt = std::chrono::steady_clock::now();
        if (rc != 0) {
            // A failed start counts as a run of 0 ms. The warning is logged once per series of
            // failures, until a start succeeds.
            const auto pause = backoff.after(std::chrono::milliseconds(0));
            if (!reportedMissing) {
                VEXLELOG_WARN("qimStartSvc | cannot start %s: %s; retrying with growing pauses",
                              options.program.c_str(), std::strerror(rc));
                reportedMissing = true;
            }
            if (worker_.pauseFor(pause)) return;
            continue;
        }
        reportedMissing = false;
        setChild(pid);
        VEXLELOG_INFO("qimStartSvc | started %s as %d", options.program.c_str(), pid);
        bool stopping = false;
        while (!hasEnded(pid)) {
            // A stop is noticed here, while a child that ends by itself may go unseen for up to
            // about 200 ms, which ranFor then includes.
            if (worker_.pauseFor(std::chrono::milliseconds(200))) {
                stopping = true;
                endChild(pid, options.termGrace);
                break;
            }
        }
        // Cleared on both ways out of the loop, since the child has been reaped by now.
        setChild(0);
        if (stopping) return;
        const auto ranFor =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt);
        const auto pause = backoff.after(ranFor);
        VEXLELOG_WARN("qimStartSvc | the panel ended after %lld ms; next start in %lld ms",
                      static_cast<long long>(ranFor.count()), static_cast<long long>(pause.count()));
        if (worker_.pauseFor(pause)) return;
    }
}
