// The module's lock: a recursive, process-local mutex and its scope guard.
//
// Recursive because a locked operation of an object may call another locked
// operation of the same object on the same thread. Each acquire needs one
// release by the same thread. Holding the lock across a blocking call blocks
// every other user for that time; lock orders are documented by the users.
#pragma once

#include <pthread.h>

class thread_mutex {
public:
    thread_mutex() { open(nullptr); }
    ~thread_mutex() { close(false); }
    thread_mutex(const thread_mutex&) = delete;
    thread_mutex& operator=(const thread_mutex&) = delete;

    // Replaces any mutex held so far with a new, unlocked recursive one.
    // Only call while nobody holds the lock. The name is not used.
    int open(const char* /*name*/) {
        close(false);
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_t* m = new pthread_mutex_t;
        const int rc = pthread_mutex_init(m, &attr);
        pthread_mutexattr_destroy(&attr);
        if (rc != 0) {
            delete m;
            return rc;
        }
        mutex_ = m;
        return 0;
    }

    int close(bool /*unused*/) {
        if (mutex_) {
            pthread_mutex_destroy(mutex_);
            delete mutex_;
            mutex_ = nullptr;
        }
        return 0;
    }

    // Waits as long as it takes; the time-out is not used. -1 while closed.
    int acquire(int /*time_out*/ = -1) { return mutex_ ? pthread_mutex_lock(mutex_) : -1; }
    int release() { return mutex_ ? pthread_mutex_unlock(mutex_) : -1; }

private:
    pthread_mutex_t* mutex_ = nullptr;
};

// Holds the lock for exactly its own lifetime; a null lock is never touched.
template <class LOCK>
class mutex_guard {
public:
    explicit mutex_guard(LOCK& lock) : lock_(&lock) { lock_->acquire(-1); }
    explicit mutex_guard(LOCK* lock) : lock_(lock) {
        if (lock_) lock_->acquire(-1);
    }
    ~mutex_guard() {
        if (lock_) lock_->release();
    }
    mutex_guard(const mutex_guard&) = delete;
    mutex_guard& operator=(const mutex_guard&) = delete;

private:
    LOCK* lock_;
};
