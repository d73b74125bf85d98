// Build-time generator of the GBK tables: reads the system's CP936 mapping
// through iconv and writes the two sorted pair tables of GBK_Unicode.cpp,
// with the module's own differences from the code page in the reverse
// direction. Fails (non-zero exit) when the result does not have the
// expected shape, so a changed iconv cannot slip in a different table.
//
// usage: gen_gbk_tables <output file>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr size_t kForwardPairs = 21920;  // 128 ASCII + 0x80 + 21,791 double-byte
constexpr size_t kReversePairs = 21361;

// Characters of the code page that the reverse table leaves out: they
// convert to GBK as unmapped.
const std::pair<uint16_t, uint16_t> kNoReverse[] = {
    {0x02CA, 0x02CB}, {0x02D9, 0x02D9}, {0x0427, 0x044F}, {0x0451, 0x0451}, {0x2010, 0x2010},
    {0x2013, 0x2013}, {0x2015, 0x2015}, {0x2025, 0x2025}, {0x2035, 0x2035}, {0x20AC, 0x20AC},
    {0x2105, 0x2105}, {0x2109, 0x2109}, {0x2121, 0x2121}, {0x2196, 0x2199}, {0x2215, 0x2215},
    {0x221F, 0x221F}, {0x2223, 0x2223}, {0x2252, 0x2252}, {0x2266, 0x2267}, {0x2295, 0x2295},
    {0x22BF, 0x22BF}, {0x2501, 0x254B}, {0x2550, 0x2573}, {0x2581, 0x258F}, {0x2593, 0x2595},
    {0x25BC, 0x25BD}, {0x25E2, 0x25E5}, {0x2609, 0x2609}, {0x3006, 0x3007}, {0x3012, 0x3012},
    {0x301D, 0x301E}, {0x3021, 0x3029}, {0x3041, 0x3093}, {0x309B, 0x309E}, {0x30A1, 0x30F6},
    {0x30FC, 0x30FE}, {0x3105, 0x3129}, {0x3231, 0x3231}, {0x32A3, 0x32A3}, {0x338E, 0x338F},
    {0x339C, 0x339E}, {0x33A1, 0x33A1}, {0x33C4, 0x33C4}, {0x33CE, 0x33CE}, {0x33D1, 0x33D2},
    {0x33D5, 0x33D5}, {0xF92C, 0xF92C}, {0xF979, 0xF979}, {0xF995, 0xF995}, {0xF9E7, 0xF9E7},
    {0xF9F1, 0xF9F1}, {0xFA0C, 0xFA0F}, {0xFA11, 0xFA11}, {0xFA13, 0xFA14}, {0xFA18, 0xFA18},
    {0xFA1F, 0xFA21}, {0xFA23, 0xFA24}, {0xFA27, 0xFA29}, {0xFE30, 0xFE30}, {0xFE49, 0xFE52},
    {0xFE54, 0xFE57}, {0xFE59, 0xFE66}, {0xFE68, 0xFE6B}, {0xFFE2, 0xFFE2}, {0xFFE4, 0xFFE4},
};
constexpr size_t kNoReverseCount = 498;

// Pairs the reverse table has beyond the code page.
const std::pair<uint16_t, uint16_t> kExtraReverse[] = {
    {0x00A3, 0xA1EA}, {0xA1EA, 0xA1EA}, {0xE5E5, 0xA3A0}, {0xE7C7, 0xA8BC}, {0xE7C8, 0xA8BF},
};

// The character of one CP936 code (1 or 2 bytes); false when unmapped.
bool decode(iconv_t cd, const unsigned char* bytes, size_t len, uint32_t* out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(bytes[0]), len > 1 ? static_cast<char>(bytes[1]) : '\0'};
    char* ip = in;
    size_t il = len;
    uint32_t buf[4];
    char* op = reinterpret_cast<char*>(buf);
    size_t ol = sizeof buf;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
    if (op - reinterpret_cast<char*>(buf) != 4) return false;  // exactly one character
    *out = buf[0];
    return true;
}

bool write_table(FILE* f, const char* name, const std::map<uint16_t, uint16_t>& pairs) {
    std::fprintf(f, "const unsigned short %s[%zu][2] = {\n", name, pairs.size());
    size_t i = 0;
    for (const auto& p : pairs) {
        std::fprintf(f, "{0x%04X,0x%04X},", p.first, p.second);
        if (++i % 8 == 0) std::fputc('\n', f);
    }
    std::fprintf(f, "\n};\n");
    return !std::ferror(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    iconv_t cd = iconv_open("UTF-32LE", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open CP936");
        return 1;
    }

    std::map<uint16_t, uint16_t> forward;  // GBK code -> character
    for (unsigned c = 0; c < 0x80; ++c) forward[static_cast<uint16_t>(c)] = static_cast<uint16_t>(c);
    const unsigned char euro = 0x80;
    uint32_t ch;
    if (!decode(cd, &euro, 1, &ch) || ch != 0x20AC) {
        std::fprintf(stderr, "CP936 0x80 is not the euro sign\n");
        return 1;
    }
    forward[0x80] = 0x20AC;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const unsigned char bytes[2] = {static_cast<unsigned char>(lead),
                                            static_cast<unsigned char>(trail)};
            if (!decode(cd, bytes, 2, &ch)) continue;
            if (ch > 0xFFFF) {
                std::fprintf(stderr, "CP936 %02X%02X maps outside the BMP\n", lead, trail);
                return 1;
            }
            forward[static_cast<uint16_t>(lead << 8 | trail)] = static_cast<uint16_t>(ch);
        }
    }
    iconv_close(cd);

    std::map<uint16_t, uint16_t> reverse;  // character -> GBK code
    for (const auto& p : forward)
        if (p.first >= 0x80) reverse[p.second] = p.first;
    size_t removed = 0;
    for (const auto& range : kNoReverse)
        for (unsigned u = range.first; u <= range.second; ++u) removed += reverse.erase(static_cast<uint16_t>(u));
    if (removed != kNoReverseCount) {
        std::fprintf(stderr, "expected %zu characters to leave out, found %zu\n", kNoReverseCount, removed);
        return 1;
    }
    // ASCII digits and letters convert to their full-width codes.
    for (unsigned c = '0'; c <= '9'; ++c) reverse[static_cast<uint16_t>(c)] = static_cast<uint16_t>(0xA3B0 + c - '0');
    for (unsigned c = 'A'; c <= 'Z'; ++c) reverse[static_cast<uint16_t>(c)] = static_cast<uint16_t>(0xA3C1 + c - 'A');
    for (unsigned c = 'a'; c <= 'z'; ++c) reverse[static_cast<uint16_t>(c)] = static_cast<uint16_t>(0xA3E1 + c - 'a');
    for (const auto& p : kExtraReverse) reverse[p.first] = p.second;

    if (forward.size() != kForwardPairs || reverse.size() != kReversePairs) {
        std::fprintf(stderr, "unexpected table sizes: %zu and %zu pairs\n", forward.size(), reverse.size());
        return 1;
    }

    const std::string tmp = std::string(argv[1]) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) {
        std::perror(tmp.c_str());
        return 1;
    }
    std::fprintf(f, "// Generated by gen_gbk_tables from the system's CP936 mapping. Do not edit.\n");
    const bool ok = write_table(f, "GBK2UC", forward) && write_table(f, "UC2GBK", reverse);
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
