/*
 * Decides from inFlight_ and sentAt_ whether a Pause is due; each yes goes through send(), which
 * records it as in flight.
 */
#include "pause_key_pacer.h"

bool PauseKeyPacer::send() {
    inFlight_ = true;
    sentAt_ = Clock::now();
    return true;
}

bool PauseKeyPacer::forNewEntry(bool current, bool waiting) {
    if (!current || !waiting || inFlight_) return false;
    return send();
}

bool PauseKeyPacer::afterTake(bool current, bool waiting) {
    inFlight_ = false;
    return forNewEntry(current, waiting);
}

bool PauseKeyPacer::forServicePass(bool current, bool waiting) {
    if (!current || !waiting) return false;
    if (inFlight_ && Clock::now() - sentAt_ < lostAfter_) return false;
    // Cleared first, as forNewEntry() refuses while a Pause is in flight.
    inFlight_ = false;
    return forNewEntry(current, waiting);
}

bool PauseKeyPacer::forWakeUp(bool waiting) {
    if (!waiting) return false;
    return send();
}
