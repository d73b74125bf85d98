// The engine thread: loads the phonetic engine once, off fcitx's thread, then
// runs the online-service job at once and every hour after, until stopped.
//
// Keys typed while the engine loads wait for it, but only for a bounded time
// (waitSettled); a failed load is a state of its own, so the key path can let
// keys through to the application instead of touching a missing engine.
//
// stop() wakes the hourly wait and joins the thread; a load in progress runs
// to its end first, and the job does not run after it. The loader can be
// started again afterwards.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "stoppable_thread.h"

enum class EngineState {
    NotStarted,  // no thread yet, or stopped
    Loading,
    Ready,   // the engine can type
    Failed,  // library or engine creation failed: keys go to the application
};

const char* toString(EngineState state);

class EngineLoader {
public:
    // True when the engine can type afterwards.
    using LoadStep = std::function<bool()>;
    using PeriodicJob = std::function<void()>;

    EngineLoader() = default;
    ~EngineLoader();
    EngineLoader(const EngineLoader&) = delete;
    EngineLoader& operator=(const EngineLoader&) = delete;

    // Starts the thread: `load`, then `job` at once and every `period`.
    // False (nothing started) while a thread runs.
    bool start(LoadStep load, PeriodicJob job, std::chrono::milliseconds period);
    // Wakes the thread and joins it; the state goes back to NotStarted.
    void stop();

    EngineState state() const;
    // Waits at most `limit` for the load to end; the state then.
    EngineState waitSettled(std::chrono::milliseconds limit) const;
    // Waits at most `limit` until the periodic job has run once (it re-reads
    // the settings file); true when it has.
    bool waitFirstJob(std::chrono::milliseconds limit) const;

private:
    void run(LoadStep load, PeriodicJob job, std::chrono::milliseconds period);

    void setState(EngineState state);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    EngineState state_ = EngineState::NotStarted;  // guarded by mutex_
    bool jobRan_ = false;                          // guarded by mutex_
    // Declared last: started after the members it uses, joined before they go.
    StoppableThread worker_;
};
