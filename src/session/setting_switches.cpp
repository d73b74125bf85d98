/*
 * Turns stored switch strings into bit masks, one for the engine's fuzzy pairs and one for the
 * page keys. Both masks come from isOn() and a table whose order is the switch order, so
 * reordering a table changes what saved settings mean.
 */
#include "setting_switches.h"

#include "sdk/zorath_api.h"
#include "text_toolkit.h"

namespace setting_switches {
namespace {

// A stored switch string may come quoted.
constexpr char kSwitchTrim[] = " \t\r\n\"";

bool isSwitchString(const std::string& text) {
    return !text.empty() && text.find_first_not_of("01") == std::string::npos;
}

// Defaults of the module, used when a stored text is not a switch string.
const char kFuzzyDefault[] = "0";
const char kPageDefault[] = "111";

}  // namespace

bool isOn(const std::string& text, size_t index, const std::string& fallback) {
    std::string t = textkit::trimmed(text, kSwitchTrim);
    if (!isSwitchString(t)) t = fallback;
    // A short text is not filled up from the fallback: "1" with fallback "111" leaves index 1 off.
    return index < t.size() && t[index] == '1';
}

uint32_t FuzzyEngineBits(const std::string& fuzzySyllables) {
    static const uint32_t kPairs[] = {
        FUZZY_ZH_Z | FUZZY_Z_ZH,      FUZZY_CH_C | FUZZY_C_CH,     FUZZY_SH_S | FUZZY_S_SH,
        FUZZY_L_R | FUZZY_R_L,        FUZZY_L_N | FUZZY_N_L,       FUZZY_F_H | FUZZY_H_F,
        FUZZY_ANG_AN | FUZZY_AN_ANG,  FUZZY_ENG_EN | FUZZY_EN_ENG, FUZZY_ING_IN | FUZZY_IN_ING,
    };
    uint32_t bits = 0;
    for (size_t i = 0; i < sizeof kPairs / sizeof kPairs[0]; ++i) {
        if (isOn(fuzzySyllables, i, kFuzzyDefault)) bits |= kPairs[i];
    }
    return bits;
}

int PageKeys(const std::string& pageTurningShortcut) {
    static const int kPairs[] = {PAGE_KEYS_COMMA_PERIOD, PAGE_KEYS_MINUS_EQUALS, PAGE_KEYS_BRACKETS};
    int bits = 0;
    for (size_t i = 0; i < 3; ++i) {
        // "110" gives 4 | 2 = 6, while an empty text falls back to "111" and gives 7.
        if (isOn(pageTurningShortcut, i, kPageDefault)) bits |= kPairs[i];
    }
    return bits;
}

}  // namespace setting_switches
