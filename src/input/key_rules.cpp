/*
 * Answers questions about single keys and counts the characters of a committed text. The free
 * functions keep nothing between calls, and a null symbol means the key is none of theirs. Only
 * the Shift detector has state: press() sets its two flags, and release() judges them and clears
 * them.
 */
#include "key_rules.h"

#include <fcitx-utils/keysym.h>

namespace key_rules {

bool belongsToApplication(unsigned state) {
    const unsigned masked = state & kModifierMask;
    // The low four bits are Shift, Caps Lock, Ctrl and Alt, so a higher bit left by the mask
    // decides at once and Ctrl is tested apart: 0x5 (Shift and Ctrl) gives true, 0x9 (Shift and
    // Alt) false.
    return (masked & ~0xFu) != 0 || (masked & FcitxKeyState_Ctrl) != 0;
}

const char* fullWidthSymbol(uint32_t sym, bool fullWidthChars, bool widePunctuation) {
    static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    if (fullWidthChars) {
        if (sym >= FcitxKey_KP_0 && sym <= FcitxKey_KP_9) return kDigits[sym - FcitxKey_KP_0];
        // With full-width characters on, the punctuation table below is never reached.
        return nullptr;
    }
    if (!widePunctuation) return nullptr;
    switch (sym) {
    case FcitxKey_asterisk: return "*";
    case FcitxKey_slash: return "、";
    case FcitxKey_bracketleft: return "【";
    case FcitxKey_bracketright: return "】";
    case FcitxKey_grave: return "·";
    default: return nullptr;
    }
}

const char* englishModeSymbol(uint32_t sym, bool fullWidthChars) {
    return (fullWidthChars && sym == FcitxKey_dollar) ? "＄" : nullptr;
}

int countCharacters(const std::string& utf8) {
    int count = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++count;  // every byte but a continuation byte starts a character
    }
    return count > 0 ? count : 1;
}

bool isShift(uint32_t sym) { return sym == FcitxKey_Shift_L || sym == FcitxKey_Shift_R; }

bool beginsComposition(uint32_t sym) { return sym >= FcitxKey_a && sym <= FcitxKey_z; }

bool extendsComposition(uint32_t sym) {
    return beginsComposition(sym) || (sym >= FcitxKey_A && sym <= FcitxKey_Z) || sym == FcitxKey_apostrophe;
}

void ShiftTapDetector::press(uint32_t sym) {
    if (isShift(sym)) {
        shiftKeyDown_ = true;
    } else if (sym != FcitxKey_Pause && shiftKeyDown_) {
        // Stays set until the next Shift release or reset, so Shift+A is still no tap after A is
        // let go.
        shiftKeyDownPressOtherKey_ = true;
    }
}

bool ShiftTapDetector::release(uint32_t sym, unsigned state) {
    if (!isShift(sym)) return false;
    // Judged before reset() clears the flags.
    const bool tap = shiftKeyDown_ && state == FcitxKeyState_Shift && !shiftKeyDownPressOtherKey_;
    reset();
    return tap;
}

void ShiftTapDetector::reset() {
    shiftKeyDown_ = false;
    shiftKeyDownPressOtherKey_ = false;
}

}  // namespace key_rules
