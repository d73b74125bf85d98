/*
 * Hands requests to several threads while keeping each sender's requests in order. An id stands in
 * ready_ at most once, and only while its sender has waiting requests and is not busy: push() adds
 * an idle sender, take() moves it to busy_, and done() puts it back when more is waiting. So each
 * successful take() needs a done() for the same sender, or that sender's later requests stay where
 * they are.
 */
#include "OrderedRequestQueue.h"

bool OrderedRequestQueue::push(uint64_t sender, ImeParamsBodyPtr body) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_ || count_ >= limit_) return false;
        auto& waiting = pending_[sender];
        const bool wasIdle = waiting.empty() && busy_.count(sender) == 0;
        waiting.push_back(std::move(body));
        ++count_;
        if (!wasIdle) return true;  // already ready, or queued again by done()
        ready_.push_back(sender);
    }
    ready_cv_.notify_one();
    return true;
}

bool OrderedRequestQueue::take(uint64_t* sender, ImeParamsBodyPtr* body) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_cv_.wait(lock, [this] { return closed_ || !ready_.empty(); });
    if (closed_) return false;
    const uint64_t id = ready_.front();
    ready_.pop_front();
    auto& waiting = pending_[id];
    *body = std::move(waiting.front());
    waiting.pop_front();
    --count_;
    busy_.insert(id);
    *sender = id;
    return true;
}

void OrderedRequestQueue::done(uint64_t sender) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_.erase(sender);
        auto it = pending_.find(sender);
        if (it == pending_.end()) return;
        if (it->second.empty()) {
            // Dropping the empty deque keeps pending_ from growing with every sender id ever seen.
            pending_.erase(it);
            return;
        }
        if (closed_) return;
        // Going to the back lets other ready senders have their turn first.
        ready_.push_back(sender);
    }
    ready_cv_.notify_one();
}

size_t OrderedRequestQueue::close() {
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped = count_;
        pending_.clear();
        ready_.clear();
        count_ = 0;
    }
    ready_cv_.notify_all();
    return dropped;
}

size_t OrderedRequestQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}
