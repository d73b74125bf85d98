/*
 * Converts query values byte by byte, so multi-byte text becomes one escape per byte. Encoding
 * writes a literal "+" as "%2B", which lets decoding read every bare "+" as a blank.
 */
#include "urlencoder.h"

#include <cctype>

// Expects 0 to 15; 10 + 55 is 65, "A".
unsigned char ToHex(unsigned char x) { return static_cast<unsigned char>(x > 9 ? x + 55 : x + 48); }

// Letters past F give values above 15, so UrlDecode checks for hexadecimal digits first.
unsigned char FromHex(unsigned char x) {
    if (x >= 'A' && x <= 'Z') return static_cast<unsigned char>(x - 'A' + 10);
    if (x >= 'a' && x <= 'z') return static_cast<unsigned char>(x - 'a' + 10);
    if (x >= '0' && x <= '9') return static_cast<unsigned char>(x - '0');
    return 0;
}

std::string UrlEncode(const std::string& str) {
    std::string out;
    // Worst case: each byte becomes a three-byte escape.
    out.reserve(str.size() * 3);
    for (unsigned char c : str) {
        // The 0x80 test keeps bytes that a locale counts as letters escaped.
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += static_cast<char>(ToHex(c >> 4));
            out += static_cast<char>(ToHex(c & 0x0f));
        }
    }
    return out;
}

std::string UrlDecode(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(str[i]);
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < str.size() && std::isxdigit(static_cast<unsigned char>(str[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(str[i + 2]))) {
            // "%41" gives 4 * 16 + 1 = 65, "A".
            out += static_cast<char>(FromHex(static_cast<unsigned char>(str[i + 1])) * 16 +
                                     FromHex(static_cast<unsigned char>(str[i + 2])));
            // The loop's own step passes the third character.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
