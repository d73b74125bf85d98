// What each key of a double-pinyin plan stands for, read from the engine's
// own plan tables, and the keyboard picture drawn from it.
#pragma once

#include <map>
#include <set>
#include <string>

namespace plan_pictures {

struct KeyMeaning {
    std::set<std::string> initials;  // only those spelled with two letters (zh, ch, sh)
    std::set<std::string> finals;
};

// Key (lower-case letter or ';') → meaning, for plan 1 to 7.
std::map<char, KeyMeaning> keyMeanings(int plan);

enum class Look { Light, Dark };

// A 430 x 124 keyboard picture with each key's letter, its two-letter
// initial and its finals.
std::string keyboardSvg(const std::map<char, KeyMeaning>& keys, Look look);

}  // namespace plan_pictures
