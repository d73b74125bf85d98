// One entry of an instance's candidate list, in the form the boundary needs.
#pragma once

#include <cstdint>
#include <string>

namespace zorath {

enum class CandidateSource {
    Decoder,       // the pinyin decoder's list (choosing it selects in the decoder)
    CustomPhrase,  // a user's custom phrase for the typed keys
    Raw,           // the typed letters themselves (nothing else matched)
    Table,         // five-stroke or stroke table entry
    Association,   // follow-up word
};

// A candidate's context value when the text committed before the composition
// seeded the decoder that ranked it.
constexpr uint16_t kSeededByContext = 1;

struct Candidate {
    std::u16string text;       // BMP only, no line breaks, at most 63 units
    std::string reading;       // one character per key consumed
    std::u16string intercode;  // concatenable internal code (see intercode.h)
    uint32_t flags = 0;        // WordFlags bits
    uint16_t context = 0;      // kSeededByContext when the text before ranked it
    CandidateSource source = CandidateSource::Decoder;
    size_t decoderIndex = 0;   // index in the decoder's own list
};

}  // namespace zorath
