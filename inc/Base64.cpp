/*
 * Converts bytes to Base64 text and back, for strings and for buffers the caller supplies. Both
 * directions work in groups: encode_group turns up to three bytes into characters and decode_group
 * reverses it, while the public functions cut the input into groups, place the results and deal
 * with padding. The decoders part ways on a character outside the alphabet: base64_decode stops
 * there, Base64_Dec fails unless it is white space or padding, and Decode counts it as 63. No
 * state is kept between calls.
 */
#include "Base64.h"

#include <cstring>

namespace {

// Value of an alphabet character, -1 for anything else.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Encodes 1 to 3 bytes as 2 to 4 characters.
void encode_group(const unsigned char* in, int n, char* out) {
    // Absent bytes count as zero bits. The single byte 0x4D gives v = 0x4D0000, whose top sextets
    // are 19 and 16, so "TQ" is written and out[2] and out[3] stay as the caller left them.
    const unsigned v = (static_cast<unsigned>(in[0]) << 16) |
                       (n > 1 ? static_cast<unsigned>(in[1]) << 8 : 0u) | (n > 2 ? in[2] : 0u);
    out[0] = CBase64::m_alphabet[(v >> 18) & 63];
    out[1] = CBase64::m_alphabet[(v >> 12) & 63];
    if (n > 1) out[2] = CBase64::m_alphabet[(v >> 6) & 63];
    if (n > 2) out[3] = CBase64::m_alphabet[v & 63];
}

// Bytes of a group of `n` (2 to 4) sextets, appended through `put`.
template <class PUT>
void decode_group(const int* s, int n, PUT put) {
    const unsigned v = (static_cast<unsigned>(s[0]) << 18) | (static_cast<unsigned>(s[1]) << 12) |
                       (n > 2 ? static_cast<unsigned>(s[2]) << 6 : 0u) |
                       (n > 3 ? static_cast<unsigned>(s[3]) : 0u);
    // n sextets hold n - 1 whole bytes and the leftover low bits are dropped: "TWE" is 19, 22, 4,
    // so v = 0x4D6100 and the bytes are 0x4D and 0x61.
    put(static_cast<char>((v >> 16) & 0xff));
    if (n > 2) put(static_cast<char>((v >> 8) & 0xff));
    if (n > 3) put(static_cast<char>(v & 0xff));
}

}  // namespace

const char CBase64::m_alphabet[65] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64_encode(const unsigned char* bytes, unsigned int len) {
    std::string out;
    out.reserve((len + 2) / 3 * 4);
    for (unsigned int i = 0; i < len; i += 3) {
        const int n = static_cast<int>(len - i < 3 ? len - i : 3);
        // Filled with padding first, because encode_group writes just n + 1 characters.
        char group[4] = {'=', '=', '=', '='};
        encode_group(bytes + i, n, group);
        out.append(group, 4);
    }
    return out;
}

std::string base64_decode(const std::string& encoded) {
    std::string out;
    int s[4];
    int n = 0;
    auto put = [&out](char c) { out += c; };
    for (unsigned char c : encoded) {
        const int v = sextet(c);
        if (v < 0) break;  // "=", a line end or anything else ends the data
        s[n++] = v;
        if (n == 4) {
            decode_group(s, 4, put);
            n = 0;
        }
    }
    // A lone leftover character carries six bits, less than a byte, and gives nothing.
    if (n >= 2) decode_group(s, n, put);
    return out;
}

int CBase64::Base64_Enc(const char* src, int len, char* out) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    for (int i = 0; i < len; i += 3) {
        const int n = len - i < 3 ? len - i : 3;
        char* group = out + i / 3 * 4;
        group[2] = group[3] = '=';
        encode_group(in + i, n, group);
    }
    return 0;
}

void CBase64::Encode(const char* src, int len, char* out) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    char* o = out;
    for (int i = 0; i < len; i += 3) {
        const int n = len - i < 3 ? len - i : 3;
        encode_group(in + i, n, o);
        // A short last group advances by its real length, so four bytes take 4 + 2 characters plus
        // the NUL.
        o += n + 1;
    }
    *o = '\0';
}

int CBase64::Base64_Dec(char* out, const char* text, int len) {
    if (len < 0) len = static_cast<int>(std::strlen(text));
    int count = 0;
    auto put = [&](char c) { out[count++] = c; };
    int s[4];
    int n = 0;
    int padding = 0;
    for (int i = 0; i < len && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            // The zero holds the place of the absent sextet, so the group still reaches four and
            // is decoded.
            s[n++] = 0;
        } else {
            const int v = sextet(c);
            if (v < 0 || padding > 0) {  // data after padding is not Base64 either
                out[count] = '\0';
                return -1;
            }
            s[n++] = v;
        }
        if (n == 4) {
            // "xx==" carries one byte and "xxx=" two: padding is not data.
            const int data = padding >= 2 ? 2 : (padding == 1 ? 3 : 4);
            decode_group(s, data, put);
            n = 0;
            // The first padded group ends the data and the rest is not looked at: "QQ==!" still
            // returns 1.
            if (padding > 0) break;
        }
    }
    out[count] = '\0';
    return count;
}

void CBase64::Decode(const char* text, char* out) {
    char* o = out;
    auto put = [&o](char c) { *o++ = c; };
    int s[4];
    int n = 0;
    for (const char* p = text; *p; ++p) {
        const int v = sextet(static_cast<unsigned char>(*p));
        s[n++] = v < 0 ? 63 : v;
        if (n == 4) {
            decode_group(s, 4, put);
            n = 0;
        }
    }
    if (n >= 2) decode_group(s, n, put);
    *o = '\0';
}
