// The custom-phrase file usercustom.bin, written by the settings program's
// phrase editor: two bytes of byte-order mark, then UTF-16LE lines
//     key=position,phrase
// each ended by LF. The key is the text before the first "="; the position
// is the decimal number between that "=" and the first "," of the line; the
// phrase is everything after that "," (it may hold "=" and "," itself).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CustomPhrase {
    std::u16string key;
    std::u16string phrase;
    int position = 0;
};

struct CustomPhraseFile {
    std::vector<CustomPhrase> phrases;  // in file order
    size_t skippedLines = 0;            // non-empty lines that hold no phrase
};

// Parses the file's bytes. A line without a usable key, position or phrase
// is skipped and the next one read; a CR before a line's LF is dropped.
CustomPhraseFile ParseCustomPhrases(const char* data, size_t size);

// Splits at every LF; a final LF ends the last line, every other segment
// (empty ones included) is a line.
std::vector<std::u16string> splitStringByLine(const std::u16string& text);
