// The logging library's locks. A logger's lock is held for the size test,
// rotation, writing and flushing of one line; it is not recursive and no
// code path takes it twice.
#pragma once

#include <pthread.h>

#include <cstring>

#include "../mutex.h"

class VexleLog_Mutex {
public:
    virtual ~VexleLog_Mutex() = default;
    virtual int open(const char* name) = 0;
    virtual int close(bool remove) = 0;
    virtual int acquire(int time_out) = 0;
    virtual int release() = 0;
    virtual const char* name() const = 0;
};

// A lock private to the process.
class VexleLog_Thread_Mutex : public VexleLog_Mutex {
public:
    explicit VexleLog_Thread_Mutex(bool open_now = false) {
        if (open_now) open(nullptr);
    }
    ~VexleLog_Thread_Mutex() override { close(false); }
    VexleLog_Thread_Mutex(const VexleLog_Thread_Mutex&) = delete;
    VexleLog_Thread_Mutex& operator=(const VexleLog_Thread_Mutex&) = delete;

    int open(const char* /*name*/) override {
        close(false);
        pthread_mutex_t* m = new pthread_mutex_t;
        const int rc = pthread_mutex_init(m, nullptr);
        if (rc != 0) {
            delete m;
            return rc;
        }
        mutex_ = m;
        return 0;
    }
    int close(bool) override {
        if (mutex_) {
            pthread_mutex_destroy(mutex_);
            delete mutex_;
            mutex_ = nullptr;
        }
        return 0;
    }
    // The time-out is not used: waits as long as it takes.
    int acquire(int) override {
        if (mutex_) pthread_mutex_lock(mutex_);
        return 0;
    }
    int release() override {
        if (mutex_) pthread_mutex_unlock(mutex_);
        return 0;
    }
    const char* name() const override { return nullptr; }

private:
    pthread_mutex_t* mutex_ = nullptr;
};

// Named "process" lock; on this platform a lock private to the process.
class VexleLog_Unix_Process_Mutex : public VexleLog_Thread_Mutex {
public:
    using VexleLog_Thread_Mutex::VexleLog_Thread_Mutex;
};

// Keeps a name only: its operations do nothing.
class VexleLog_Win32_Process_Mutex : public VexleLog_Mutex {
public:
    explicit VexleLog_Win32_Process_Mutex(const char* name = nullptr, bool open_now = false) {
        name_[0] = '\0';
        if (name) {
            std::strncpy(name_, name, sizeof name_ - 1);
            name_[sizeof name_ - 1] = '\0';
        }
        if (open_now) open(name_);
    }
    int open(const char*) override { return 0; }
    int close(bool) override { return 0; }
    int acquire(int) override { return 0; }
    int release() override { return 0; }
    const char* name() const override { return name_; }

private:
    void* mutex_ = nullptr;
    char name_[256];
};

// Scope guard of the logger's locks: the same guard the module uses.
template <class LOCK = VexleLog_Mutex>
using VexleLog_Mutex_Guard = mutex_guard<LOCK>;
