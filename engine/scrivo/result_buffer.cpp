/*
 * Converts UTF-8 candidates to UCS-2 in the caller's buffer. Each candidate is decoded into a
 * scratch string first and copied only once its whole length is known, so none is left half
 * written.
 */
#include "result_buffer.h"

namespace scrivo {

bool utf8ToUcs2(std::string_view utf8, std::u16string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length;
        char32_t cp;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else {
            return false;  // four-byte sequences lie outside the BMP; the rest is invalid
        }
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // text is refused.
        if (i + length > utf8.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Bytes C1 81 decode to 0x41, which one byte could hold, so the longer form is refused.
        const bool overlong = (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        if (overlong || surrogate || cp == 0) return false;
        out.push_back(static_cast<char16_t>(cp));
        i += length;
    }
    return true;
}

WrittenResult writeCandidates(const std::vector<std::string>& candidates, std::uint16_t* buffer,
                              std::uint64_t capacity) {
    WrittenResult written;
    std::u16string units;
    for (const std::string& candidate : candidates) {
        if (!utf8ToUcs2(candidate, units) || units.empty()) continue;
        // written.units never exceeds capacity, so the unsigned subtraction cannot wrap. With
        // capacity 5, a two-unit candidate leaves 2; the next one, needing 3, ends the list.
        if (capacity - written.units < units.size() + 1) break;
        for (char16_t u : units) buffer[written.units++] = u;
        buffer[written.units++] = 0;
        ++written.candidates;
    }
    return written;
}

}  // namespace scrivo
