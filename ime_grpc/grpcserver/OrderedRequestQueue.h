// The server's inbound queue. Requests of one sender (one stream) come out in
// the order they went in, and never two at a time, while requests of
// different senders are handed to the process threads in parallel: two quick
// "commit"s of the symbol pad can never swap, and a slow request of one
// client blocks only that client.
//
// Bounded: when `limit` requests wait, further ones are refused.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "ImeParamsBody.h"

class OrderedRequestQueue {
public:
    explicit OrderedRequestQueue(size_t limit) : limit_(limit) {}

    // False when the queue is full or closed.
    bool push(uint64_t sender, ImeParamsBodyPtr body);

    // Waits for the oldest request of a sender that has none in progress and
    // marks that sender busy. False once the queue is closed.
    bool take(uint64_t* sender, ImeParamsBodyPtr* body);

    // The request taken for `sender` is done: its next one may be taken.
    void done(uint64_t sender);

    // Wakes every waiting taker; take() returns false from now on. Returns
    // the number of requests that were still waiting (they are dropped).
    size_t close();

    size_t size() const;

private:
    const size_t limit_;
    mutable std::mutex mutex_;
    std::condition_variable ready_cv_;
    std::unordered_map<uint64_t, std::deque<ImeParamsBodyPtr>> pending_;
    std::deque<uint64_t> ready_;          // senders with waiting requests and none in progress
    std::unordered_set<uint64_t> busy_;   // senders with a request in progress
    size_t count_ = 0;
    bool closed_ = false;
};
