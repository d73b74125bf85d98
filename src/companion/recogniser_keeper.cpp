/*
 * One worker thread makes loaded_ follow present_: run() compares the two, calls load_ or release_
 * with the lock dropped, and sleeps on changed_ while they agree. padsPresent() only sets the
 * flag, starts the thread if needed and wakes it.
 */
#include "recogniser_keeper.h"

#include <utility>

#include "crash_support.h"

RecogniserKeeper::RecogniserKeeper(Step load, Step release, std::chrono::milliseconds linger)
    : load_(std::move(load)), release_(std::move(release)), linger_(linger) {}

RecogniserKeeper::~RecogniserKeeper() { stop(); }

void RecogniserKeeper::padsPresent(bool present) {
    std::lock_guard<std::mutex> lock(mutex_);
    present_ = present;
    if (present) startLocked();
    changed_.notify_all();
}

void RecogniserKeeper::stop() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // Taken out under the lock and joined outside it, because run() needs the lock to finish.
        // stop_ stays set until then, so startLocked() starts no second thread.
        worker.swap(worker_);
        changed_.notify_all();
    }
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = false;
}

void RecogniserKeeper::startLocked() {
    if (!worker_.joinable() && !stop_) worker_ = std::thread(&RecogniserKeeper::run, this);
}

void RecogniserKeeper::run() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (present_ && !loaded_) {
            loaded_ = true;
            lock.unlock();
            load_();
            lock.lock();
        } else if (!present_ && loaded_) {
            // A pad coming back soon (a restart, a reconnection) keeps it.
            if (changed_.wait_for(lock, linger_, [this] { return stop_ || present_; })) continue;
            loaded_ = false;
            lock.unlock();
            release_();
            lock.lock();
        } else {
            // The condition is tested before sleeping, so a change made while a step ran unlocked
            // is not missed.
            changed_.wait(lock, [this] { return stop_ || present_ != loaded_; });
        }
    }
}
