// Base64 (RFC 4648 alphabet, "=" padding) over strings and over
// caller-supplied buffers.
#pragma once

#include <string>

// Standard Base64 with padding.
std::string base64_encode(const unsigned char* bytes, unsigned int len);
// Decodes up to the end, the first "=" or the first character outside the
// alphabet. A final group of 2 or 3 characters gives 1 or 2 bytes.
std::string base64_decode(const std::string& encoded);

class CBase64 {
public:
    virtual ~CBase64() = default;

    // Padded Base64 of `len` bytes into `out` (4 * ceil(len / 3) bytes, no
    // terminator). Returns 0.
    static int Base64_Enc(const char* src, int len, char* out);
    // Unpadded Base64 into `out`, NUL-terminated.
    static void Encode(const char* src, int len, char* out);
    // Decodes `text` (NUL-terminated when len < 0) into `out`; blanks, tabs
    // and line ends are skipped; a NUL ends decoding (an unfinished group is
    // dropped). Padding is not data: "QQ==" gives 1 byte. Writes a NUL after
    // the bytes and returns their count, or -1 on a character outside the
    // alphabet. `out` needs 3 bytes per group of 4 plus 1.
    static int Base64_Dec(char* out, const char* text, int len);
    // Decodes unpadded Base64 as Encode writes it, NUL-terminated.
    static void Decode(const char* text, char* out);

    static const char m_alphabet[65];
};
