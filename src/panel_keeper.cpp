/*
 * Keeps one external program running from a background thread: it clears out stale copies, starts
 * the program, polls until it ends and starts it again after a growing pause. stop() raises a flag
 * under mutex_ and wakes the thread, whose pauses between steps all watch that flag. The same
 * mutex guards the child's pid and the start count, which other threads may read.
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

std::chrono::milliseconds RestartBackoff::after(std::chrono::milliseconds ranFor) {
    // A long enough run forgets earlier failures. With first 1 s and longest 8 s, quick failures
    // after such a run give pauses of 1, 2, 4, 8 and 8 s.
    if (ranFor >= limits_.healthyRun) next_ = limits_.first;
    const std::chrono::milliseconds pause = next_;
    next_ = std::min(next_ * 2, limits_.longest);
    return pause;
}

PanelKeeper::~PanelKeeper() { stop(); }

bool PanelKeeper::start(Options options) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A keeper that is already running keeps its old options; stop() must come before a start with
    // new ones.
    if (thread_.joinable()) return false;
    stopRequested_ = false;
    thread_ = std::thread(&PanelKeeper::run, this, std::move(options));
    return true;
}

void PanelKeeper::stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
        // The thread is taken out under the lock but joined outside it, because run() needs mutex_
        // to finish. A second stop() finds nothing to join.
        thread.swap(thread_);
    }
    wake_.notify_all();
    if (thread.joinable()) thread.join();
}

int PanelKeeper::starts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return starts_;
}

pid_t PanelKeeper::child() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return child_;
}

bool PanelKeeper::pauseFor(std::chrono::milliseconds pause) {
    std::unique_lock<std::mutex> lock(mutex_);
    // True means stop was requested, even before the wait began; false means the full pause went
    // by.
    return wake_.wait_for(lock, pause, [this] { return stopRequested_; });
}

namespace {

// Reaps `pid` when it has ended. With SIGCHLD ignored by the host the system
// reaps it and waitpid reports ECHILD: that too means it ended.
bool hasEnded(pid_t pid) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
}

}  // namespace

void PanelKeeper::endChild(pid_t pid, std::chrono::milliseconds grace) {
    ::kill(pid, SIGTERM);
    // This wait does not watch the stop flag, so stop() can block for about the whole grace
    // period. After SIGKILL the blocking waitpid reaps the child.
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!hasEnded(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void PanelKeeper::run(Options options) {
    RestartBackoff backoff(options.backoff);
    bool reportedMissing = false;
    for (;;) {
        // Asked only between runs: a panel already running is not ended when this turns false.
        if (!options.enabled()) {
            if (pauseFor(options.idlePoll)) return;
            continue;
        }
        for (pid_t stale : process_table::find(options.program, ::getuid())) {
            VEXLELOG_INFO("qimStartSvc | ending the stale panel %d", static_cast<int>(stale));
            process_table::end(stale, options.termGrace);
        }
        std::vector<char*> argv = {const_cast<char*>(options.program.c_str()), nullptr};
        pid_t pid = 0;
        // Checked first: some spawn paths report a missing program only
        // through the child's exit status.
        int rc = ::access(options.program.c_str(), X_OK) == 0 ? 0 : errno;
        // posix_spawn returns its error number instead of setting errno, so rc means the same from
        // either check and strerror suits both.
        if (rc == 0) rc = ::posix_spawn(&pid, options.program.c_str(), nullptr, nullptr, argv.data(), environ);
        const auto startedAt = std::chrono::steady_clock::now();
        if (rc != 0) {
            // A failed start counts as a run of 0 ms, so repeated failures lengthen the pause.
            const auto pause = backoff.after(std::chrono::milliseconds(0));
            if (!reportedMissing) {
                VEXLELOG_WARN("qimStartSvc | cannot start %s: %s; retrying with growing pauses",
                              options.program.c_str(), std::strerror(rc));
                reportedMissing = true;
            }
            if (pauseFor(pause)) return;
            continue;
        }
        reportedMissing = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            child_ = pid;
            ++starts_;
        }
        VEXLELOG_INFO("qimStartSvc | started %s as %d", options.program.c_str(), static_cast<int>(pid));
        bool stopping = false;
        while (!hasEnded(pid)) {
            // The panel's end is noticed within about 200 ms, while a stop request cuts the wait
            // short.
            if (pauseFor(std::chrono::milliseconds(200))) {
                stopping = true;
                endChild(pid, options.termGrace);
                break;
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Cleared on both ways out of the loop, so child() does not go on reporting a pid that
            // has been reaped.
            child_ = 0;
        }
        if (stopping) return;
        const auto ranFor =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt);
        const auto pause = backoff.after(ranFor);
        VEXLELOG_WARN("qimStartSvc | the panel ended after %lld ms; next start in %lld ms",
                      static_cast<long long>(ranFor.count()), static_cast<long long>(pause.count()));
        if (pauseFor(pause)) return;
    }
}
