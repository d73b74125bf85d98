// The internal code of a candidate, which the module concatenates across the
// words chosen in one composition and hands back for learning.
//
// Layout: for every character of the text, its UTF-16 unit, optionally
// followed by one unit from the private-use block U+E000..U+EBFF that names
// the character's syllable (initial and final as the pinyin decoder encodes
// them). A character without a syllable unit has no known reading (table
// words, custom phrases) or was dropped to keep a long sentence within the
// 63-unit limit. Because every syllable unit follows its own character, any
// concatenation of codes decodes back to text and reading.
#pragma once

#include <string>
#include <string_view>

namespace zorath {

constexpr size_t kMaxCodeUnits = 63;

// Builds the code for `text` (UTF-8) with `encodedPinyin` (2 bytes per
// syllable, one syllable per character) when its syllable count matches.
// Long texts lose their syllable units rather than exceed kMaxCodeUnits.
std::u16string encodeIntercode(std::string_view text, std::string_view encodedPinyin);

struct DecodedIntercode {
    std::string text;           // UTF-8
    std::string encodedPinyin;  // 2 bytes per character; empty unless every character has one
};

// Decodes a (possibly concatenated) code; false when it holds no character.
bool decodeIntercode(std::u16string_view code, DecodedIntercode& out);

}  // namespace zorath
