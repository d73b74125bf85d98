#include "host_call_queue.h"

#include <utility>

void HostCallQueue::post(Call call) { post(std::string(), std::move(call)); }

void HostCallQueue::post(const std::string& key, Call call) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!key.empty()) {
        for (Entry& entry : entries_) {
            if (entry.key == key) {
                entry.call = std::move(call);
                return;
            }
        }
    }
    entries_.push_back(Entry{key, std::move(call)});
}

void HostCallQueue::drain(_FcitxRime* record) {
    std::deque<Entry> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(entries_);
    }
    // Run outside the lock: a call may post again (it then waits for the
    // next drain) and must not block the threads that post.
    for (Entry& entry : ready) entry.call(record);
}

void HostCallQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

size_t HostCallQueue::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

