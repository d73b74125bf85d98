// Keeps the handwriting recogniser in memory only while a handwriting pad is
// there to use it.
//
// The recogniser's model is tens of megabytes that typing never needs, so it
// is not loaded when fcitx starts. A pad takes about half a second to start
// after it logs in, which is time enough to load it: the load begins on a
// thread of this keeper as soon as the first pad logs in, and the pad's first
// stroke finds it done. Once the last pad has been gone for `linger`, the
// recogniser is released again; a pad that comes back within that time (a
// restart, a reconnection) finds it still loaded.
//
// `load` and `release` run on the keeper's thread, one at a time, never
// while the keeper's own lock is held; they may take their caller's locks.
// The thread starts with the first pad and is joined by stop(). A recogniser
// loaded for a request while no pad was logged in is released only after a
// pad came and went.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class RecogniserKeeper {
public:
    using Step = std::function<void()>;

    RecogniserKeeper(Step load, Step release, std::chrono::milliseconds linger);
    ~RecogniserKeeper();  // stop()
    RecogniserKeeper(const RecogniserKeeper&) = delete;
    RecogniserKeeper& operator=(const RecogniserKeeper&) = delete;

    // Whether a pad is logged in now (any thread; returns at once).
    void padsPresent(bool present);
    // Ends the thread and joins it; what it had loaded stays loaded (the
    // caller releases it). The keeper may be used again afterwards.
    void stop();

private:
    void run();
    void startLocked();

    const Step load_;
    const Step release_;
    const std::chrono::milliseconds linger_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool present_ = false;  // guarded by mutex_
    bool loaded_ = false;   // the recogniser was asked to load and not released since; guarded by mutex_
    bool stop_ = false;     // guarded by mutex_
    std::thread worker_;    // guarded by mutex_; joined outside it
};
