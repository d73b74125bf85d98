// Byte helpers for test fixtures.
#pragma once

#include <string>

namespace zorath {
namespace testing {

// The custom-phrase file's encoding: a byte-order mark FF FE, then UTF-16LE.
inline std::string utf16Le(const std::u16string& text) {
    std::string bytes("\xFF\xFE", 2);
    for (char16_t u : text) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

}  // namespace testing
}  // namespace zorath
