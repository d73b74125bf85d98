/*
 * Converts between UTF-8 strings and 16-bit units, one unit at a time, through utf8ucs2 and
 * ucs2utf8. The decoders step over at least one byte per round, so malformed input cannot stall
 * them.
 */
#include "zor_text.h"

#include "GBK_Unicode.h"

namespace zor_text {

// Stops at a NUL, a line break or capacity - 1 units, which leaves room for the terminating 0:
// with capacity 4, "abcde" gives three units and returns 3.
int Utf8ToLine(const std::string& utf8, uint16_t* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    int n = 0;
    const char* p = utf8.c_str();
    const char* end = p + utf8.size();
    while (p < end && *p && *p != '\r' && *p != '\n' && n < capacity - 1) {
        unsigned short unit = 0;
        int used = utf8ucs2(p, &unit);
        p += used > 0 ? used : 1;
        out[n++] = unit;
    }
    out[n] = 0;
    return n;
}

std::string UnitsToUtf8(const uint16_t* units, size_t maxUnits) {
    std::string text;
    if (!units) return text;
    char buf[4];
    for (size_t i = 0; i < maxUnits && units[i]; ++i) {
        int len = ucs2utf8(units[i], buf);
        text.append(buf, static_cast<size_t>(len));
    }
    return text;
}

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    char buf[4];
    for (char16_t u : text) {
        int len = ucs2utf8(static_cast<unsigned short>(u), buf);
        out.append(buf, static_cast<size_t>(len));
    }
    return out;
}

// Unlike Utf8ToLine, runs to the end of the string, through line breaks and NUL bytes.
std::u16string FromUtf8(const std::string& utf8) {
    std::u16string out;
    const char* p = utf8.c_str();
    const char* end = p + utf8.size();
    while (p < end) {
        unsigned short unit = 0;
        int used = utf8ucs2(p, &unit);
        p += used > 0 ? used : 1;
        out.push_back(static_cast<char16_t>(unit));
    }
    return out;
}

std::string Utf16LeFile(const std::string& utf8) {
    // The explicit length 2 covers just the byte-order mark; each unit then follows low byte
    // first, so U+4E2D becomes 2D 4E.
    std::string bytes("\xFF\xFE", 2);
    for (char16_t u : FromUtf8(utf8)) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

}  // namespace zor_text
