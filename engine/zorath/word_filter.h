// A set of words that answers "certainly not in it" or "maybe in it", in a
// fixed 64 KiB: a Bloom filter with each word's bits in one 64-bit block, so
// a look-up reads a single word of memory. With the 74,000 words a full
// history could hold, about one look-up in twenty says "maybe" falsely; with
// the few thousand of a typical user, almost none.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zorath {

// FNV-1a with a final mix: quick over the few bytes of a word, and every
// bit of the result depends on every byte.
constexpr uint64_t kHashStart = 0xcbf29ce484222325ULL;

inline uint64_t hashOn(uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

inline uint64_t mixHash(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

inline uint64_t wordHash(std::string_view word) { return mixHash(hashOn(kHashStart, word)); }

// The hash of "first|second", the key the history keeps a pair of words
// under, without joining them.
inline uint64_t pairHash(std::string_view first, std::string_view second) {
    return mixHash(hashOn(hashOn(hashOn(kHashStart, first), "|"), second));
}

class WordFilter {
public:
    void insert(std::string_view word) { insertHash(wordHash(word)); }
    bool mayContain(std::string_view word) const { return mayContainHash(wordHash(word)); }
    void insertHash(uint64_t h) { blocks_[blockOf(h)] |= bitsOf(h); }
    bool mayContainHash(uint64_t h) const {
        uint64_t bits = bitsOf(h);
        return (blocks_[blockOf(h)] & bits) == bits;
    }
    void clear() { blocks_.fill(0); }

private:
    static constexpr size_t kBlocks = 8192;  // power of two
    static size_t blockOf(uint64_t h) { return (h >> 40) & (kBlocks - 1); }
    static uint64_t bitsOf(uint64_t h) {
        return (1ULL << (h & 63)) | (1ULL << ((h >> 6) & 63)) | (1ULL << ((h >> 12) & 63)) |
               (1ULL << ((h >> 18) & 63));
    }

    std::array<uint64_t, kBlocks> blocks_{};
};

}  // namespace zorath
