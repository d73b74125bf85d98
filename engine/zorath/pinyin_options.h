// What an instance asks of the pinyin decoder: fuzzy syllables, error
// correction and, for double pinyin, the plan. The decoder holds one set of
// options at a time, so each instance carries its own and the decoder is
// switched over, right before it decodes, when another instance's differ.
#pragma once

#include <cstdint>

namespace zorath {

struct PinyinOptions {
    bool doublePinyin = false;
    int plan = 1;              // double-pinyin plan 1..7
    bool correction = false;   // common typing mistakes are tolerated
    uint32_t fuzzyBits = 0;    // FuzzypyType bits as the module sets them

    bool operator==(const PinyinOptions& o) const {
        return doublePinyin == o.doublePinyin && plan == o.plan && correction == o.correction &&
               fuzzyBits == o.fuzzyBits;
    }
    bool operator!=(const PinyinOptions& o) const { return !(*this == o); }
};

// The decoder's flag bits (libime PinyinFuzzyFlags) for these options.
uint32_t decoderFuzzyFlags(const PinyinOptions& options);

}  // namespace zorath
