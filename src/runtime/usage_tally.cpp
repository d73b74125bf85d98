/*
 * Queues counts and hands them to the report callback on a thread that the first add() starts.
 * mutex_ guards the queue and the stop flag but is released around the callback, so add() never
 * waits for a report to finish.
 */
#include "usage_tally.h"

void UsageTally::add(std::string name, int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) {
        lock.unlock();
        report_(name, count);
        return;
    }
    pending_.emplace_back(std::move(name), count);
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
    } else {
        wake_.notify_one();
    }
}

void UsageTally::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_one();
    // The thread reports everything pending before it ends; no count is
    // added to the queue from here on.
    if (thread_.joinable()) thread_.join();
}

void UsageTally::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // The wait ends for a stop or for a filled queue, so an empty one here means stop.
        if (pending_.empty()) return;
        std::deque<std::pair<std::string, int>> batch;
        batch.swap(pending_);
        lock.unlock();
        for (const auto& [name, count] : batch) report_(name, count);
        lock.lock();
    }
}
