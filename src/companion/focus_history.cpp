/*
 * Keeps a bounded list of focus changes and answers a query by walking back from the newest to the
 * first change not later than the moment asked about.
 */
#include "focus_history.h"

void FocusHistory::note(Focus focus, Clock::time_point at) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!changes_.empty() && changes_.back().second == focus) return;
    changes_.emplace_back(at, focus);
    if (changes_.size() > kKept) changes_.pop_front();
}

FocusHistory::Focus FocusHistory::focusedAt(Clock::time_point at) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        if (it->first <= at) return it->second;
    }
    return kUnknown;
}
