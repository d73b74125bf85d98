// A many-producer queue with a size limit, for the link's send and result
// queues. Order is kept per producing thread (the queue does not order items
// of different threads against each other). A full queue refuses new items so
// that a peer that stops reading cannot make the process grow without bound.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

#include <concurrentqueue/blockingconcurrentqueue.h>

template <typename T>
class BoundedQueue {
public:
    explicit BoundedQueue(size_t limit) : limit_(limit) {}
    BoundedQueue(const BoundedQueue&) = delete;
    BoundedQueue& operator=(const BoundedQueue&) = delete;

    // False when the queue holds `limit` items already.
    bool tryPush(T item) {
        if (count_.fetch_add(1) >= limit_) {
            count_.fetch_sub(1);
            return false;
        }
        queue_.enqueue(std::move(item));
        return true;
    }

    // Ignores the limit: for wake-up markers that must always get through.
    void pushAlways(T item) {
        count_.fetch_add(1);
        queue_.enqueue(std::move(item));
    }

    // Waits at most `timeout` for an item; false when none came.
    template <class Rep, class Period>
    bool popFor(T& out, std::chrono::duration<Rep, Period> timeout) {
        if (!queue_.wait_dequeue_timed(out, timeout)) return false;
        count_.fetch_sub(1);
        return true;
    }

    bool tryPop(T& out) {
        if (!queue_.try_dequeue(out)) return false;
        count_.fetch_sub(1);
        return true;
    }

    size_t sizeApprox() const { return count_.load(); }
    size_t limit() const { return limit_; }

private:
    const size_t limit_;
    std::atomic<size_t> count_{0};
    moodycamel::BlockingConcurrentQueue<T> queue_;
};
