/*
 * Runs one body at a time on a thread that can be stopped and started again; mutex_ guards both
 * the stop flag and the thread handle.
 */
#include "stoppable_thread.h"

#include <utility>

#include "crash_support.h"

bool StoppableThread::start(std::function<void()> body) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) return false;
    stopRequested_ = false;
    thread_ = std::thread([body = std::move(body)] {
        wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
        body();
    });
    return true;
}

void StoppableThread::stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
        // Moved out under the lock but joined outside it, because the body needs mutex_ in
        // pauseFor() to see the stop.
        thread.swap(thread_);
    }
    wake_.notify_all();
    if (thread.joinable()) thread.join();
}

bool StoppableThread::pauseFor(std::chrono::milliseconds pause) {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, pause, [this] { return stopRequested_; });
}
