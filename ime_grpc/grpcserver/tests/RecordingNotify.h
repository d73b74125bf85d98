// A server observer that records every request and every change of a
// client name's presence it is given, for tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ImeGrpcServerMgrI.h"

class RecordingNotify : public GrpcServer::GrpcServerNotify {
public:
    // Runs for each request after it was recorded (on the process thread).
    // May be set while the server runs, hence the lock.
    void setOnEach(std::function<void(ImeParamsBody&)> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        onEach_ = std::move(fn);
    }

    void onNotify(ImeParamsBody& body) override { record(body); }
    void onClientPresence(const std::string& client, bool present) override {
        std::lock_guard<std::mutex> lock(mutex_);
        presence_.push_back(client + (present ? " in" : " out"));
    }
    // Every name's first login ("name in") and last logout ("name out").
    std::vector<std::string> presence() {
        std::lock_guard<std::mutex> lock(mutex_);
        return presence_;
    }
    bool onResponse(ImeParamsBody& body) override {
        record(body);
        return true;
    }

    // Waits until at least `n` requests were recorded.
    bool waitFor(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return bodies_.size() >= n; });
    }
    std::vector<ImeParamsBody> bodies() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_.size();
    }

private:
    void record(ImeParamsBody& body) {
        std::function<void(ImeParamsBody&)> onEach;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(body);
            onEach = onEach_;
        }
        cv_.notify_all();
        if (onEach) onEach(body);
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<ImeParamsBody> bodies_;
    std::vector<std::string> presence_;
    std::function<void(ImeParamsBody&)> onEach_;
};
