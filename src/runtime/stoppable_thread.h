// A thread that can be asked to stop and is then joined. Its body waits only
// through pauseFor(), which returns at once when a stop is asked, so stop()
// never waits longer than the body's current step.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class StoppableThread {
public:
    StoppableThread() = default;
    ~StoppableThread() { stop(); }
    StoppableThread(const StoppableThread&) = delete;
    StoppableThread& operator=(const StoppableThread&) = delete;

    // Runs `body` on a new thread; false (nothing started) while one runs.
    bool start(std::function<void()> body);
    // Asks the body to stop and joins it. Idempotent.
    void stop();
    // For the body: waits up to `pause`; true when a stop was asked.
    bool pauseFor(std::chrono::milliseconds pause);

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;  // guarded by mutex_
    // Declared last: started after the members it uses, joined before they go.
    std::thread thread_;
};
