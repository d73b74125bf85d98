// One way of turning keys into candidates (pinyin, five-stroke, stroke).
// A composer holds the keys not yet covered by chosen words; positions are
// counted in those remaining keys.
#pragma once

#include <cstddef>
#include <string>

#include "candidate.h"

namespace zorath {

class Composer {
public:
    virtual ~Composer() = default;

    // Inserts `key` before remaining key `pos` (clamped to the end).
    // False when the key is refused (the caller must not count it).
    virtual bool insertKey(size_t pos, char key) = 0;
    // Deletes the remaining key just before `pos`; false when there is none.
    virtual bool eraseKey(size_t pos) = 0;
    virtual size_t remainingKeys() const = 0;

    virtual size_t candidateCount() = 0;
    virtual bool candidate(size_t index, Candidate& out) = 0;
    // Chooses a candidate: its keys are covered from now on.
    virtual bool choose(size_t index, Candidate& chosen) = 0;
    // Takes back the last choice; false when there is none.
    virtual bool undoChoice() = 0;
    // The text committed before this composition; only decoders that rank
    // by it take it.
    virtual void setContext(const std::string& /*text*/) {}
};

}  // namespace zorath
