/*
 * Checks thread_mutex as a recursive lock, and mutex_guard as its scoped holder. A second thread
 * is the witness in two of the tests, because the owning thread can always take the lock again and
 * so cannot tell whether it is free.
 */
#include "mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TEST(ThreadMutex, SameThreadLocksTwiceOthersWaitForTheLastRelease) {
    thread_mutex lock;
    std::atomic<bool> otherHasIt{false};
    std::mutex m;
    std::condition_variable cv;
    bool released_once = false;

    lock.acquire(-1);
    lock.acquire(-1);  // recursive: no deadlock
    std::thread other([&] {
        lock.acquire(-1);
        otherHasIt = true;
        lock.release();
    });
    lock.release();
    {
        std::lock_guard<std::mutex> g(m);
        released_once = true;
    }
    cv.notify_all();
    // One release of two: the other thread must still be waiting. Give it
    // every chance to (wrongly) get in.
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    // Two acquires and one release leave a depth of one, so the other thread is still blocked in
    // acquire().
    EXPECT_FALSE(otherHasIt.load());
    lock.release();
    other.join();
    EXPECT_TRUE(otherHasIt.load());
    EXPECT_TRUE(released_once);
}

TEST(ThreadMutex, GuardsNestAndProtectACounterAcrossThreads) {
    thread_mutex lock;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            mutex_guard<thread_mutex> outer(lock);
            // The guard takes a reference or a pointer. Both lock the same mutex, so the outer one
            // must still hold it after the inner one ends.
            mutex_guard<thread_mutex> inner(&lock);
            ++counter;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    // Three threads times 20000 rounds; a lost update would give less.
    EXPECT_EQ(counter, 60000);
}

TEST(ThreadMutex, NullGuardAndReopen) {
    { mutex_guard<thread_mutex> nothing(static_cast<thread_mutex*>(nullptr)); }
    thread_mutex lock;
    EXPECT_EQ(lock.open(nullptr), 0);  // a fresh, unlocked mutex
    std::thread other([&] {
        EXPECT_EQ(lock.acquire(-1), 0);
        lock.release();
    });
    other.join();
    lock.close(false);
    EXPECT_EQ(lock.acquire(-1), -1) << "a closed mutex is not used";
}

}  // namespace
