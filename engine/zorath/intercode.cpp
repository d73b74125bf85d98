/*
 * Packs a candidate's text and reading into one string of UTF-16 units and unpacks it again.
 * Encoding gives a syllable unit to every character or to none. Decoding accepts a mix of both,
 * but a single character without a syllable leaves the whole reading empty.
 */
#include "intercode.h"

#include "utf16_text.h"

namespace zorath {
namespace {

constexpr char16_t kSyllableBase = 0xE000;
// Room for 0xC00 / 128 = 24 initials, 0 to 23.
constexpr char16_t kSyllableLast = 0xEBFF;
// Initials and finals are encoded as bytes counting up from 'A'.
constexpr int kFinalSpan = 128;

bool isSyllableUnit(char16_t u) { return u >= kSyllableBase && u <= kSyllableLast; }

}  // namespace

std::u16string encodeIntercode(std::string_view text, std::string_view encodedPinyin) {
    std::u16string units = utf8ToUtf16Lossy(text);
    // At most 31 characters keep their syllables: 32 would need 64 units.
    bool withSyllables = encodedPinyin.size() == units.size() * 2 &&
                         units.size() * 2 <= kMaxCodeUnits;
    if (withSyllables) {
        // Every pair is checked before anything is written, so one outside the block drops all
        // syllables.
        for (size_t i = 0; i < units.size(); ++i) {
            int initial = static_cast<unsigned char>(encodedPinyin[2 * i]) - 'A';
            int final = static_cast<unsigned char>(encodedPinyin[2 * i + 1]) - 'A';
            if (initial < 0 || final < 0 || final >= kFinalSpan ||
                kSyllableBase + initial * kFinalSpan + final > kSyllableLast) {
                withSyllables = false;
                break;
            }
        }
    }
    std::u16string code;
    for (size_t i = 0; i < units.size(); ++i) {
        code.push_back(units[i]);
        if (withSyllables) {
            int initial = static_cast<unsigned char>(encodedPinyin[2 * i]) - 'A';
            int final = static_cast<unsigned char>(encodedPinyin[2 * i + 1]) - 'A';
            // Initial 2 and final 3 give 0xE000 + 2 * 128 + 3 = 0xE103; decoding splits 259 back
            // into both.
            code.push_back(static_cast<char16_t>(kSyllableBase + initial * kFinalSpan + final));
        }
    }
    if (code.size() > kMaxCodeUnits) code.resize(kMaxCodeUnits);
    return code;
}

bool decodeIntercode(std::u16string_view code, DecodedIntercode& out) {
    std::u16string text;
    std::string pinyin;
    bool complete = true;
    for (size_t i = 0; i < code.size(); ++i) {
        char16_t u = code[i];
        if (isSyllableUnit(u) || u == 0) continue;  // a stray syllable unit carries no character
        text.push_back(u);
        if (i + 1 < code.size() && isSyllableUnit(code[i + 1])) {
            int v = code[i + 1] - kSyllableBase;
            pinyin.push_back(static_cast<char>('A' + v / kFinalSpan));
            pinyin.push_back(static_cast<char>('A' + v % kFinalSpan));
            ++i;
        } else {
            complete = false;
        }
    }
    // A failed decode leaves `out` as it was.
    if (text.empty() || !isPlainBmpText(text)) return false;
    out.text = utf16ToUtf8(text);
    out.encodedPinyin = complete ? pinyin : std::string();
    return true;
}

}  // namespace zorath
