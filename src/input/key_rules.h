// The rules the key handler applies before and after the typing session:
// which modifier combinations belong to the application, the keys that become
// full-width symbols, the lone-Shift tap that switches Chinese/English, and
// how a commit is counted for the usage report. No fcitx calls here, so the
// rules are tested on their own.
#pragma once

#include <cstdint>
#include <string>

namespace key_rules {

// Shift, Caps Lock, Ctrl, Alt, Super, Super2, Hyper and Meta: the host's
// simple mask plus Caps Lock (Num Lock is not in it).
constexpr unsigned kModifierMask = 0x1C00004F;

// In Chinese mode a key whose state holds Ctrl, Super, Super2, Hyper or Meta
// goes to the application untouched; Shift, Caps Lock and Alt combinations
// reach the typing session.
bool belongsToApplication(unsigned state);

// The text a key commits as a full-width symbol, or null when the key is not
// one. `fullWidthChars`: the host's full-width character switch is on (the
// keypad digits become "０"…"９"); otherwise `widePunctuation`: the host's
// Chinese punctuation is on ("/" "、", "[" "【", "]" "】", "`" "·", "*"
// stays "*").
const char* fullWidthSymbol(uint32_t sym, bool fullWidthChars, bool widePunctuation);

// The full-width dollar committed for "$" in English mode while the host's
// full-width character switch is on; null otherwise.
const char* englishModeSymbol(uint32_t sym, bool fullWidthChars);

// Characters in a committed text (UTF-8 code points; a stray byte counts as
// one), at least 1: the word count of the usage report.
int countCharacters(const std::string& utf8);

// Detects a Shift key pressed and released alone. Not thread-safe: the caller
// holds its key-bookkeeping lock.
class ShiftTapDetector {
public:
    void press(uint32_t sym);
    // True when this release ends a lone Shift tap: Shift went down, no other
    // key (Pause excepted, it is our own wake-up) came in between and only
    // Shift is held at the release (`state` exactly Shift). Only Shift
    // releases are judged; any Shift release ends the watch.
    bool release(uint32_t sym, unsigned state);
    void reset();

private:
    bool shiftKeyDown_ = false;
    bool shiftKeyDownPressOtherKey_ = false;
};

bool isShift(uint32_t sym);
// Only a lower-case letter begins a composition; with no keys typed every
// other key belongs to the application.
bool beginsComposition(uint32_t sym);
// Letters of either case and the syllable separator "'": during a composition
// they only add to its keys.
bool extendsComposition(uint32_t sym);

}  // namespace key_rules
