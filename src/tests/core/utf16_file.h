// Test data in the custom-phrase file's encoding.
#pragma once

#include <string>

#include "zor_text.h"

// Byte-order mark FF FE, then the text in UTF-16LE.
inline std::string utf16File(const std::string& utf8) {
    std::string bytes("\xFF\xFE", 2);
    for (char16_t u : zor_text::FromUtf8(utf8)) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}
