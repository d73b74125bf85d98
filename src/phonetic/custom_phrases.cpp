#include "custom_phrases.h"

#include <climits>

namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// The decimal number at the start of `text` (blanks and a sign before it,
// anything after it ignored); false when there is none or it overflows.
bool leadingNumber(const std::u16string& text, int* out) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    size_t digits = 0;
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
        v = v * 10 + (text[i] - u'0');
        if (v > INT_MAX) return false;
    }
    if (digits == 0) return false;
    *out = static_cast<int>(negative ? -v : v);
    return true;
}

bool parseLine(std::u16string line, CustomPhrase* out) {
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    size_t eq = line.find(u'=');
    size_t comma = line.find(u',');
    // The first comma of the line must come after "=" with a position
    // between them, and something must follow it.
    if (eq == std::u16string::npos || eq == 0) return false;
    if (comma == std::u16string::npos || comma <= eq + 1 || comma + 1 >= line.size()) return false;
    int position = 0;
    if (!leadingNumber(line.substr(eq + 1, comma - eq - 1), &position)) return false;
    out->key = line.substr(0, eq);
    out->phrase = line.substr(comma + 1);
    out->position = position;
    return true;
}

}  // namespace

std::vector<std::u16string> splitStringByLine(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find(u'\n', start);
        if (lf == std::u16string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

CustomPhraseFile ParseCustomPhrases(const char* data, size_t size) {
    CustomPhraseFile file;
    if (!data || size <= 2) return file;
    // The first two bytes are the byte-order mark, whatever they hold; an
    // odd last byte is no unit.
    std::u16string text;
    text.reserve((size - 2) / 2);
    for (size_t i = 2; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                             (static_cast<unsigned char>(data[i + 1]) << 8)));
    }
    for (const std::u16string& line : splitStringByLine(text)) {
        CustomPhrase phrase;
        if (parseLine(line, &phrase)) {
            file.phrases.push_back(std::move(phrase));
        } else if (!line.empty() && line != u"\r") {
            ++file.skippedLines;
        }
    }
    return file;
}
