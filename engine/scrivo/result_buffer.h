// The candidates as the caller's result buffer carries them: UCS-2 units,
// each candidate followed by one zero unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivo {

// UTF-8 to UCS-2. False for text that is not valid UTF-8, holds a character
// outside the Basic Multilingual Plane (which UCS-2 cannot carry) or holds a
// zero (which would end the candidate early).
bool utf8ToUcs2(std::string_view utf8, std::u16string& out);

struct WrittenResult {
    std::uint64_t units = 0;       // units written, zeros included
    std::uint64_t candidates = 0;  // candidates written
};

// Writes the candidates in order while each fits whole with its zero; the
// first that does not fit ends the list. Empty or unconvertible candidates
// are skipped. Never writes more than capacity units.
WrittenResult writeCandidates(const std::vector<std::string>& candidates, std::uint16_t* buffer,
                              std::uint64_t capacity);

}  // namespace scrivo
