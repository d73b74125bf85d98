// The system model's index of recently looked-up words, in a fixed 128 KiB.
// The decoder matches the whole typed text again at every key and asks the
// model for the index of each matched word, thousands of them at the first
// key of a word; the model's own look-up took a fifth of the decoding time.
// The same words come key after key, and a table of the latest small enough
// to stay in the processor's caches answers quicker. Words of up to three
// characters, nearly all the decoder matches, fit in a 16-byte slot; typing
// words, half the look-ups find their word here (half as many slots of 32
// bytes, holding longer words too, found two in five, and gained less).
#pragma once

#include <libime/core/languagemodel.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "word_filter.h"

namespace zorath {

// Short words and a value each, in a fixed table of `Slots` slots.
template <typename Value, size_t Slots>
class WordCache {
public:
    // Whether the word is cached; its value then goes to `value`.
    bool find(std::string_view word, uint64_t hash, Value& value) const {
        const Slot& slot = slots_[slotOf(hash)];
        if (slot.size != word.size() || word.empty() || std::memcmp(slot.text, word.data(), word.size()) != 0) {
            return false;
        }
        value = slot.value;
        return true;
    }
    // Words longer than a slot holds are left out.
    void put(std::string_view word, uint64_t hash, Value value) {
        if (word.size() > kLongestWord) return;
        Slot& slot = slots_[slotOf(hash)];
        slot.value = value;
        slot.size = static_cast<uint8_t>(word.size());
        std::memcpy(slot.text, word.data(), word.size());
    }
    void clear() {
        for (Slot& slot : slots_) slot.size = 0;
    }

private:
    static_assert((Slots & (Slots - 1)) == 0, "a power of two");
    static constexpr size_t kLongestWord = 11;  // three characters of three bytes
    struct Slot {
        Value value{};
        uint8_t size = 0;  // 0: empty
        char text[kLongestWord] = {};
    };
    static size_t slotOf(uint64_t hash) { return hash & (Slots - 1); }

    std::array<Slot, Slots> slots_{};
};

using WordIndexCache = WordCache<libime::WordIndex, 8192>;

}  // namespace zorath
