// Stand-ins for what the command handler talks to: the server, the key
// injector and the fcitx module.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "ImeGrpcServerMgrI.h"
#include "companionHost.h"
#include "keyInjector.h"
#include "usageReporter.h"

// Records every key; a test plays fcitx by waiting for the next one.
class RecordingKeys : public KeyInjector {
public:
    // Stores the key and notifies under the mutex that waitBeyond checks the size with, so a key
    // sent between its check and its sleep is not missed. The result is 0 for any key: injection
    // does not fail here.
    int sendKey(int keysym) override {
        std::lock_guard<std::mutex> lock(mutex_);
        keys_.push_back(keysym);
        cv_.notify_all();
        return 0;
    }
    // Waits until more than `seen` keys were sent.
    bool waitBeyond(size_t seen, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate tests the stored size and not the notification, so keys sent before the
        // call count too: with `seen` 2 and three keys stored it returns true at once. False means
        // the timeout passed with no more than `seen` keys.
        return cv_.wait_for(lock, timeout, [&] { return keys_.size() > seen; });
    }
    std::vector<int> keys() {
        std::lock_guard<std::mutex> lock(mutex_);
        return keys_;
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return keys_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<int> keys_;
};

// Records what the handler sends instead of transporting it. sendResult is atomic, so a test can
// change it while the handler's service loop is sending.
class FakeServer : public GrpcServer::ImeGrpcServerMgrI {
public:
    std::atomic<int> sendResult{0};

    int initalize() override { return 0; }
    int destroy() override { return 0; }
    void setServerFlag(const std::string&) override {}
    void setNotify(GrpcServer::GrpcServerNotify*) override {}
    int AsyncSendData(ImeParamsBody& body) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // The body is kept before the result is chosen, so a send that reports failure is recorded
        // as well and notices() counts attempts, not successes.
        sent_.push_back(body);
        return sendResult;
    }
    std::vector<ImeParamsBody> sent() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }
    size_t notices(const std::string& select) {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const auto& b : sent_) {
            // param() is tested before it is dereferenced, so an imeSelect without "select" is
            // passed over.
            if (b.command == "imeSelect" && b.param("select") && *b.param("select") == select) ++n;
        }
        return n;
    }

private:
    std::mutex mutex_;
    std::vector<ImeParamsBody> sent_;
};

// The answers and counters are atomic because a test reads and resets them while the service loop
// may be calling in.
class FakeHost : public CompanionHost {
public:
    std::atomic<bool> classic{true};
    std::atomic<int> uiQueries{0};
    std::atomic<int> shown{0};
    std::atomic<int> hidden{0};
    std::atomic<int> toggles{0};

    bool isClassicUiCurrent() override {
        ++uiQueries;
        return classic;
    }
    // The conditional yields the counter itself, so one call raises either shown or hidden, not
    // both.
    void setStatusItemsVisible(bool visible) override { ++(visible ? shown : hidden); }
    void togglePunctuation(_FcitxRime*) override { ++toggles; }
};

// Flattens each report to one line that starts with the kind of call, so a single list keeps the
// order across all four methods and a test compares plain strings.
class RecordingReporter : public UsageReporter {
public:
    void statLog(const std::string& name, int count) override { add("stat " + name + " " + std::to_string(count)); }
    void opLog(const std::string& name, const std::string& kv) override { add("op " + name + " " + kv); }
    void monitorLog(const std::string& name, const std::string& kv) override { add("monitor " + name + " " + kv); }
    void monitorLogs(const std::string& name, const std::string& kv) override { add("monitors " + name + " " + kv); }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
};
