// Which input context had the focus when. fcitx's thread notes every change;
// the commit queue asks which field had the focus at the moment the user
// acted in a companion program, so text goes only to that field.
//
// Any thread; one lock of its own (a leaf).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

class FocusHistory {
public:
    using Clock = std::chrono::steady_clock;
    // An opaque id of the focused input context; 0 while none has it.
    using Focus = uintptr_t;
    static constexpr Focus kUnknown = ~Focus(0);

    // Notes the focus as of `at` (later than every earlier note); a note
    // that changes nothing is dropped.
    void note(Focus focus, Clock::time_point at = Clock::now());
    // The focus at `at`; kUnknown before the first note kept.
    Focus focusedAt(Clock::time_point at) const;

private:
    // Far more changes than fit into the lifetime of a companion's text.
    static constexpr size_t kKept = 64;
    mutable std::mutex mutex_;
    std::deque<std::pair<Clock::time_point, Focus>> changes_;  // oldest first; guarded by mutex_
};
