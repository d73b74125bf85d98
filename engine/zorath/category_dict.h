// Category dictionaries: topic word lists (computing, food, places ...) that
// the user installs. They are untrusted downloads, so every line is checked.
//
// Format, UTF-8 text, one word per line ending in LF:
//     # comment lines start with "#"
//     <word> <pin'yin> [<weight>]
// fields separated by spaces or tabs; the reading has one syllable per
// character, separated by apostrophes; the weight is an optional integer
// (higher comes first among the words of one reading; equal weights keep the
// file's order). A line without its LF (a torn download), a malformed line,
// or a word with a character outside the BMP is skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pinyin_backend.h"

namespace zorath {

struct CategoryParseResult {
    std::vector<WordEntry> words;
    size_t skippedLines = 0;
};

CategoryParseResult parseCategoryDict(std::string_view bytes);

}  // namespace zorath
