// Stand-ins for the module, the microphone and the online-service settings.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dictationHost.h"
#include "dictationQuota.h"
#include "record.h"

// Records what the dictation code shows, commits and reports, so a test can compare it afterwards.
// Callbacks may come from other threads, so the three lists share one mutex, and a reader gets a
// copy rather than a reference.
class FakeHost : public DictationHost {
public:
    void showPreedit(_FcitxRime*, const std::string& text) override { add(&preedits_, text); }
    // Keeps the short text and drops the longer one, so waitStatus and lastStatus compare short
    // texts.
    void setVoiceStatus(_FcitxRime*, const std::string& shortText, const std::string&) override {
        add(&statuses_, shortText);
    }
    void commit(const std::string& text) override { add(&commits_, text); }
    int speechLanguage() override { return language; }

    std::vector<std::string> commits() { return get(commits_); }
    std::vector<std::string> preedits() { return get(preedits_); }
    std::vector<std::string> statuses() { return get(statuses_); }
    std::string lastStatus() {
        // Works on a copy, so the emptiness test and back() see the same list even while another
        // thread adds to it.
        auto s = statuses();
        return s.empty() ? std::string() : s.back();
    }
    // Waits (bounded) until the last voice status is `status`.
    bool waitStatus(const std::string& status, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
        // Looks at the newest status alone: one that is replaced before this thread wakes is
        // missed and the wait goes on. A status already there returns at once, so call clear()
        // first when the same text is expected again.
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, wait, [&] { return !statuses_.empty() && statuses_.back() == status; });
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        commits_.clear();
        preedits_.clear();
        statuses_.clear();
    }

    // Read without the mutex, so set it before another thread can ask for it.
    int language = 1;

private:
    void add(std::vector<std::string>* list, const std::string& text) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            list->push_back(text);
        }
        // Notifies after the lock is released, so a woken waiter can take the mutex at once.
        changed_.notify_all();
    }
    // The list comes in by reference and is copied under the lock; passing it by value would copy
    // it before the lock is held.
    std::vector<std::string> get(const std::vector<std::string>& list) {
        std::lock_guard<std::mutex> lock(mutex_);
        return list;
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> commits_, preedits_, statuses_;
};

class FakeRecorder : public RecordBase {
public:
    int init() override { return 0; }
    int finit() override { return 0; }
    bool StartRecord(int) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // A refused start also clears the flag, so feed() delivers nothing after it.
        recording_ = startOk;
        return startOk;
    }
    bool StopRecord() override {
        std::lock_guard<std::mutex> lock(mutex_);
        recording_ = false;
        return true;
    }
    int setAudioCb(AudioCB cb, void* user) override {
        std::lock_guard<std::mutex> lock(mutex_);
        cb_ = cb;
        user_ = user;
        return 0;
    }
    // Delivers one block as the audio thread would.
    void feed(const std::string& block) {
        // The callback runs with the mutex held. StopRecord and setAudioCb therefore wait for a
        // running delivery, and no block arrives once they return. In turn, the callback must not
        // call this recorder, as the mutex is not recursive.
        std::lock_guard<std::mutex> lock(mutex_);
        if (cb_ && recording_) cb_("AudioCBAudioData", block.data(), static_cast<int>(block.size()), user_);
    }
    bool recording() {
        std::lock_guard<std::mutex> lock(mutex_);
        return recording_;
    }

    bool startOk = true;

private:
    std::mutex mutex_;
    AudioCB cb_ = nullptr;
    void* user_ = nullptr;
    bool recording_ = false;
};

class FakeQuotaStore : public QuotaStore {
public:
    // Does nothing, so values a test puts in beforehand stay.
    void initConfig() override {}
    std::string getValue(const std::string& key, const std::string& def) override {
        auto it = values.find(key);
        return it == values.end() ? def : it->second;
    }
    void setValue(const std::string& key, const std::string& value) override { values[key] = value; }
    std::string today() override { return day; }
    std::string nickname() override { return nick; }

    std::map<std::string, std::string> values;
    // Stands still until a test assigns another day, which makes a change of day repeatable.
    std::string day = "2024-05-01";
    std::string nick;
};
