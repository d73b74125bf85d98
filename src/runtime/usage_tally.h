// Usage counts of the typing, reported off fcitx's thread.
//
// Each commit counts its characters and itself. A count goes into the online
// service's cache as one appended line: the file opened, locked, checked,
// written and closed, twice per commit, which cost the commit key about a
// fifth of a millisecond before fcitx could answer it, and longer while the
// disk was writing the file back. The counts are handed to a thread of their
// own instead, started with the first one, and reported there one by one in
// the order they came, as they were before. stop() reports what is left
// before it returns, so no count is lost when the module goes.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class UsageTally {
public:
    using Report = std::function<void(const std::string& name, int count)>;

    explicit UsageTally(Report report) : report_(std::move(report)) {}
    ~UsageTally() { stop(); }
    UsageTally(const UsageTally&) = delete;
    UsageTally& operator=(const UsageTally&) = delete;

    // Any thread; returns at once. Once stop() began, the count is reported
    // on the caller's thread.
    void add(std::string name, int count);
    // Reports every count added before it and joins the thread. Idempotent.
    void stop();

private:
    void run();

    Report report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::string, int>> pending_;  // guarded by mutex_
    bool stopping_ = false;                            // guarded by mutex_
    std::thread thread_;
};
