/*
 * Runs a load step and then a repeating job on one worker thread, while other threads read or wait
 * for the progress. start() hands run() to the worker; run() publishes the load's result through
 * setState() and then loops over the job. State and job flag change under the mutex, and waiters
 * are notified after it is released.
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
    // Held across the start: a quick load blocks in setState() until Loading is stored, so Loading
    // cannot overwrite its result.
    std::lock_guard<std::mutex> lock(mutex_);
    const bool started = worker_.start([this, load = std::move(load), job = std::move(job), period] {
        run(load, job, period);
    });
    if (started) {
        state_ = EngineState::Loading;
        jobRan_ = false;
    }
    return started;
}

void EngineLoader::stop() {
    worker_.stop();
    setState(EngineState::NotStarted);
}

EngineState EngineLoader::state() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

EngineState EngineLoader::waitSettled(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // NotStarted counts as settled and returns at once; a timeout returns Loading.
    changed_.wait_for(lock, limit, [this] { return state_ != EngineState::Loading; });
    return state_;
}

bool EngineLoader::waitFirstJob(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return jobRan_; });
}

void EngineLoader::setState(EngineState state) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = state;
    }
    changed_.notify_all();
}

void EngineLoader::run(LoadStep load, PeriodicJob job, std::chrono::milliseconds period) {
    // A failed load does not end the thread: the job still runs every period.
    setState(load() ? EngineState::Ready : EngineState::Failed);
    // A stop asked for during the load (the module is going) skips the job:
    // it talks to the online service and may take long.
    while (!worker_.pauseFor(std::chrono::milliseconds(0))) {
        job();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobRan_ = true;
        }
        changed_.notify_all();
        if (worker_.pauseFor(period)) break;
    }
}
