/*
 * Converts text between UTF-8 and UTF-16 units and checks or splits it for the engine's callers.
 * Both decoders run on decodeOne, which moves the caller's index past what it consumed, so one
 * loop can either stop at the first bad character or drop it and go on. The plain-text checks
 * share a test of one unit, and the one that admits surrogate pairs handles these before falling
 * back on it. Nothing here keeps state between calls.
 */
#include "utf16_text.h"

namespace zorath {
namespace {

// Decodes one UTF-8 character at `i`; returns its code point or -1.
long decodeOne(std::string_view in, size_t& i) {
    unsigned char c = in[i];
    int extra;
    long cp;
    if (c < 0x80) {
        i += 1;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        // The lead byte gives the number of continuation bytes and the top bits of the code point;
        // each further byte adds six bits. E4 BD A0 starts as 4, becomes 0x13D, then 0x4F60.
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        i += 1;
        return -1;
    }
    if (i + extra >= in.size()) {  // truncated sequence at the end
        i = in.size();
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = in[i + k];
        if ((cc & 0xC0) != 0x80) {
            // Stops on the offending byte rather than after it, since that byte may itself start a
            // good character.
            i += k;
            return -1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

bool utf8ToUtf16(std::string_view in, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        long cp = decodeOne(in, i);
        // Refuses malformed input, characters needing two units, and surrogates spelled out as
        // three bytes.
        if (cp < 0 || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(static_cast<char16_t>(cp));
    }
    return true;
}

std::u16string utf8ToUtf16Lossy(std::string_view in) {
    std::u16string out;
    for (size_t i = 0; i < in.size();) {
        long cp = decodeOne(in, i);
        if (cp < 0 || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        out.push_back(static_cast<char16_t>(cp));
    }
    return out;
}

std::string utf16LeFile(std::u16string_view text) {
    std::string bytes("\xFF\xFE", 2);
    for (char16_t u : text) {
        // Shifting puts the low byte first whatever the machine's byte order: 0x4F60 is written as
        // 60 4F.
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

std::string utf16ToUtf8(std::u16string_view in) {
    std::string out;
    // A unit takes at most three bytes, so the string never has to grow.
    out.reserve(in.size() * 3);
    for (char16_t u : in) {
        unsigned cp = u;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string fromUnits(const uint16_t* units, int32_t len) {
    // The sign is checked before the cast, which would turn -1 into a huge length.
    if (!units || len <= 0) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(len));
}

namespace {

bool isPlainBmpUnit(char16_t u) {
    if (u == u'\r' || u == u'\n' || u == 0) return false;
    if (u >= 0xD800 && u <= 0xDFFF) return false;
    // Private-use characters show as nothing in the user's fonts, and the
    // internal code uses part of that block itself.
    return !(u >= 0xE000 && u <= 0xF8FF);
}

}  // namespace

bool isPlainBmpText(std::u16string_view text) {
    for (char16_t u : text) {
        if (!isPlainBmpUnit(u)) return false;
    }
    return true;
}

bool isPlainText(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Planes 15 and 16 are private use, as is the BMP block above.
            if (u >= 0xDB80) return false;
            ++i;
            continue;
        }
        if (!isPlainBmpUnit(u)) return false;
    }
    return true;
}

size_t utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::vector<std::string> splitUtf8Chars(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        // The first byte is taken whatever it is, so the loop always moves on and the pieces
        // joined give back the text.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

bool copyToBuffer(std::u16string_view text, uint16_t* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return false;
    // The terminator needs a unit too: four units fit a capacity of five, not four.
    if (text.size() + 1 > capacity) {
        buffer[0] = 0;
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) buffer[i] = text[i];
    buffer[text.size()] = 0;
    return true;
}

}  // namespace zorath
