// The "0"/"1" switch strings of the settings file, read the way the settings
// program writes them: character i from the left is switch i, and a switch
// past the end of the text is off ("1" alone switches on only the first).
#pragma once

#include <cstdint>
#include <string>

namespace setting_switches {

// Switch `index` of `text`. A text holding anything but "0" and "1" (after
// trimming blanks), or an empty one, is not a switch string: `fallback` is
// read instead.
bool isOn(const std::string& text, size_t index, const std::string& fallback);

// [phonetic] fuzzy_syllables as the engine's fuzzy bits, both directions of
// each pair: z/zh, c/ch, s/sh, r/l, l/n, f/h, an/ang, en/eng, in/ing.
uint32_t FuzzyEngineBits(const std::string& fuzzySyllables);

// Page-key pairs enabled by [shortcut] page_turning_shortcut.
enum PageKeyBits : int {
    PAGE_KEYS_COMMA_PERIOD = 4,  // "," up, "." down
    PAGE_KEYS_MINUS_EQUALS = 2,  // "-" up, "=" down
    PAGE_KEYS_BRACKETS = 1,      // "[" up, "]" down
};
int PageKeys(const std::string& pageTurningShortcut);

}  // namespace setting_switches
