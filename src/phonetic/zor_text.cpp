/*
 * Converts text both ways between UTF-8 and 16-bit units. Both encoders go through appendUtf8,
 * which joins surrogate pairs into one character. The decoders walk a byte pointer and ask
 * utf8ucs2 for one unit at a time; FromUtf8 first tries fourByteCharacter, while Utf8ToLine goes
 * without pairs and stops at its buffer's limit. Utf16LeFile serialises what FromUtf8 yields.
 */
#include "zor_text.h"

#include "GBK_Unicode.h"

namespace zor_text {

namespace {

bool isHighSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Appends units [0, n) of `units` as UTF-8. A character outside the Basic
// Multilingual Plane comes as a surrogate pair (a custom phrase may hold
// one); it becomes the character's own four bytes. Every other unit is
// converted on its own.
template <class Unit>
void appendUtf8(const Unit* units, size_t n, std::string& text) {
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        const uint16_t u = static_cast<uint16_t>(units[i]);
        if (isHighSurrogate(u) && i + 1 < n && isLowSurrogate(static_cast<uint16_t>(units[i + 1]))) {
            // Each surrogate carries ten bits of the value above 0x10000. D83D DE00 gives 0xF400 +
            // 0x200 + 0x10000 = 0x1F600, written as F0 9F 98 80.
            const uint32_t cp = 0x10000u + ((u - 0xD800u) << 10) + (static_cast<uint16_t>(units[i + 1]) - 0xDC00u);
            text.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            text.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            // Skips the low surrogate, which would otherwise be encoded a second time on its own.
            ++i;
            continue;
        }
        const int len = ucs2utf8(u, buf);
        text.append(buf, static_cast<size_t>(len));
    }
}

// The character beyond the BMP that a well-formed four-byte sequence at `p`
// encodes; 0 when there is none.
uint32_t fourByteCharacter(const char* p, const char* end) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    // The length test comes first, so that s[1] to s[3] are read only inside the text.
    if (end - p < 4 || (s[0] & 0xF8) != 0xF0) return 0;
    for (int i = 1; i < 4; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
    }
    const uint32_t cp = ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
    // The lower bound rejects overlong forms such as F0 80 80 80, the upper one F4 90 80 80
    // (0x110000). Real results are therefore never 0.
    return cp >= 0x10000 && cp <= 0x10FFFF ? cp : 0;
}

}  // namespace

int Utf8ToLine(const std::string& utf8, uint16_t* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    int n = 0;
    const char* p = utf8.c_str();
    const char* end = p + utf8.size();
    while (p < end && *p && *p != '\r' && *p != '\n' && n < capacity - 1) {
        unsigned short unit = 0;
        int used = utf8ucs2(p, &unit);
        // Moves on by at least one byte, so bytes that convert to nothing cannot stall the loop.
        p += used > 0 ? used : 1;
        out[n++] = unit;
    }
    out[n] = 0;
    return n;
}

std::string UnitsToUtf8(const uint16_t* units, size_t maxUnits) {
    std::string text;
    if (!units) return text;
    // The bound is tested before the unit is read, so a full buffer needs no zero unit.
    size_t n = 0;
    while (n < maxUnits && units[n]) ++n;
    appendUtf8(units, n, text);
    return text;
}

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    appendUtf8(text.data(), text.size(), out);
    return out;
}

std::u16string FromUtf8(const std::string& utf8) {
    std::u16string out;
    const char* p = utf8.c_str();
    const char* end = p + utf8.size();
    while (p < end) {
        const uint32_t beyond = fourByteCharacter(p, end);
        if (beyond != 0) {
            // The reverse of the pair arithmetic in appendUtf8: 0x1F600 leaves 0xF600, whose upper
            // bits give D83D and lower ten bits DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((beyond - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((beyond - 0x10000) & 0x3FF)));
            p += 4;
            continue;
        }
        unsigned short unit = 0;
        int used = utf8ucs2(p, &unit);
        p += used > 0 ? used : 1;
        out.push_back(static_cast<char16_t>(unit));
    }
    return out;
}

std::string Utf16LeFile(const std::string& utf8) {
    std::string bytes("\xFF\xFE", 2);
    for (char16_t u : FromUtf8(utf8)) {
        // Shifting out the low byte first fixes the order whatever the host's endianness: 0x4E2D
        // becomes 2D 4E.
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

}  // namespace zor_text
