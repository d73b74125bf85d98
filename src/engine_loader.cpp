/*
 * Runs a load step and then a repeating job on one background thread. start launches run, which
 * publishes the result of the load and repeats the job until stop asks it to end. mutex_ guards
 * the state, the stop flag and the thread handle, and changed_ announces changes to waiting
 * threads. Load and job run without the lock, so state() stays quick meanwhile.
 */
#include "engine_loader.h"

#include <utility>

const char* toString(EngineState state) {
    switch (state) {
    case EngineState::NotStarted: return "not started";
    case EngineState::Loading: return "loading";
    case EngineState::Ready: return "ready";
    case EngineState::Failed: return "failed";
    }
    return "?";
}

EngineLoader::~EngineLoader() { stop(); }

bool EngineLoader::start(LoadStep load, PeriodicJob job, std::chrono::milliseconds period) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A thread that has ended but was not joined still counts, so a new start needs a stop first,
    // even after a failed load.
    if (thread_.joinable()) return false;
    state_ = EngineState::Loading;
    stopRequested_ = false;
    thread_ = std::thread(&EngineLoader::run, this, std::move(load), std::move(job), period);
    return true;
}

// Waits for a running load or job to finish, as neither is interrupted. It must not be called from
// either of them, since the thread would then join itself.
void EngineLoader::stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
        // The handle is moved out so that the join happens without the lock, which run needs in
        // order to finish.
        thread.swap(thread_);
    }
    changed_.notify_all();
    if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = EngineState::NotStarted;
    changed_.notify_all();
}

EngineState EngineLoader::state() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

EngineState EngineLoader::waitSettled(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once in any state but Loading. When the limit passes first, the result is still
    // Loading.
    changed_.wait_for(lock, limit, [this] { return state_ != EngineState::Loading; });
    return state_;
}

void EngineLoader::run(LoadStep load, PeriodicJob job, std::chrono::milliseconds period) {
    const bool ready = load();
    std::unique_lock<std::mutex> lock(mutex_);
    state_ = ready ? EngineState::Ready : EngineState::Failed;
    changed_.notify_all();
    // The job also runs after a failed load. If stop came during the load, it does not run at all.
    while (!stopRequested_) {
        lock.unlock();
        job();
        lock.lock();
        // The period counts from the end of a job: with 100 ms and a job of 30 ms, runs start
        // about 130 ms apart. A stop ends the wait early.
        changed_.wait_for(lock, period, [this] { return stopRequested_; });
    }
}
