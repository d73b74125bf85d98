#include "exit_teardown.h"

#include <atomic>
#include <cstdlib>

namespace exit_teardown {
namespace {

// Process-wide: exit handlers take no argument, and the one registered with
// atexit() cannot be removed.
std::atomic<void (*)()> g_teardown{nullptr};

void runAtExit() {
    if (void (*teardown)() = g_teardown.exchange(nullptr)) teardown();
}

// exit() destroys the exiting thread's thread_local objects before it runs
// any handler: this one, made on fcitx's thread, runs the teardown first.
struct ThreadExitGuard {
    ~ThreadExitGuard() { runAtExit(); }
};

}  // namespace

void arm(void (*teardown)()) {
    g_teardown = teardown;
    thread_local ThreadExitGuard guard;
    (void)guard;  // made on the first pass here, on the arming thread
    registerAgain();
}

void registerAgain() {
    // Each registration is one more call of runAtExit; all but the first
    // (the newest) find nothing to do.
    if (g_teardown.load()) std::atexit(runAtExit);
}

void disarm() { g_teardown = nullptr; }

}  // namespace exit_teardown
