// A part of the engine that typing does not need at once (the prediction
// trie, a five-stroke table, the OpenCC converters, the word-to-pinyin
// index), built on a thread of its own while the engine is created and its
// resources loaded, or once the feature that needs it is in use. The thread
// runs at the lowest priority, so on a busy or single CPU it takes only time
// the loading and typing leave over; the first use waits for what is not
// done yet.
//
// Destroying a BackgroundLoad waits for its thread, so declare it after
// everything its task reads.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace zorath {

// Lowers the calling thread to the lowest scheduling priority.
void lowerThreadPriority();
// Gives the memory a build used on the way back to the system: each thread
// allocates from a heap of its own, which otherwise keeps it.
void releaseFreedMemory();

template <typename T>
class BackgroundLoad {
public:
    // Starts building on a thread of its own; later calls do nothing. A
    // build started while the engine loads runs at the lowest priority; one
    // started because its feature is in use is wanted soon, and a waiting
    // caller cannot lend a low-priority thread its own priority.
    enum class Priority { Lowest, Normal };
    void start(std::function<std::unique_ptr<T>()> build, Priority priority = Priority::Lowest) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_) return;
        started_ = true;
        future_ = std::async(std::launch::async, [build = std::move(build), priority] {
            if (priority == Priority::Lowest) lowerThreadPriority();
            std::unique_ptr<T> built = build();
            releaseFreedMemory();
            return built;
        });
    }

    // Builds on the calling thread, at its priority, unless a build was
    // started already; then as get().
    T* getOrBuild(const std::function<std::unique_ptr<T>()>& build) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!started_) {
                started_ = true;
                value_ = build();
                return value_.get();
            }
        }
        return get();
    }

    // The built part (null when nothing was started or the build gave none);
    // waits for the thread the first time. Throws what the build threw, once.
    T* get() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (future_.valid()) value_ = future_.get();
        return value_.get();
    }
    // Hands the built part over (null as for get()); later calls give null.
    std::unique_ptr<T> take() {
        get();
        std::lock_guard<std::mutex> lock(mutex_);
        return std::move(value_);
    }

private:
    std::mutex mutex_;
    bool started_ = false;
    std::unique_ptr<T> value_;
    std::future<std::unique_ptr<T>> future_;
};

}  // namespace zorath
