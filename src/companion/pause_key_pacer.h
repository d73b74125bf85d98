// When the commit queue sends its next Pause key. A Pause wakes the module's
// key handler on the fcitx thread, which takes one queue entry per Pause, so
// at most one Pause is in flight: the next goes when the previous was taken,
// or again after a service period when it seems lost (a focus change or a
// key grab swallowed it). Nothing is sent while another input method is
// current or the queue is empty.
//
// Locking: no lock of its own. GrpcWapper owns it and calls every method
// under commitArrMutex_, the lock of the queue whose entries it paces; the
// Pause itself is sent after that lock is released. Callers: the fcitx
// thread (a take, a wake-up, the input method becoming current), the
// server's process threads and the dictation worker (a new entry), the
// service thread (a service pass).
#pragma once

#include <chrono>

class PauseKeyPacer {
public:
    using Clock = std::chrono::steady_clock;

    // A Pause not taken within `lostAfter` counts as lost.
    explicit PauseKeyPacer(Clock::duration lostAfter) : lostAfter_(lostAfter) {}

    // Each returns whether one Pause is to be sent now. `current`: the
    // module's input method is current; `waiting`: the queue is not empty.
    // An entry was queued, or the input method became current.
    bool forNewEntry(bool current, bool waiting);
    // The key handler took a Pause (with or without an entry).
    bool afterTake(bool current, bool waiting);
    // A pass of the service loop: a lost Pause is sent again.
    bool forServicePass(bool current, bool waiting);
    // A reset may have lost the Pause in flight: one is sent whenever
    // something waits, current or not.
    bool forWakeUp(bool waiting);

private:
    bool send();

    const Clock::duration lostAfter_;
    bool inFlight_ = false;
    Clock::time_point sentAt_;
};
