// UTF-8, UCS-2, wide strings and GBK.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GBK_Unicode.h"

namespace {

// Converts UTF-8 to units with utf8ucs2s() and cuts the buffer to the count it returns. A unit
// uses up at least one input byte, so strlen + 2 leaves room for the closing zero. The default max
// is far above the length of the texts used here.
std::vector<unsigned short> ucs2(const char* utf8, int max = 1 << 20) {
    std::vector<unsigned short> out(std::strlen(utf8) + 2);
    const int n = utf8ucs2s(utf8, out.data(), max);
    out.resize(static_cast<size_t>(n));
    return out;
}

TEST(GbkTables, GeneratedTablesAreSortedAndComplete) {
    // The strict comparison rejects duplicate keys as well as keys out of order.
    for (int i = 1; i < GBK2UC_SIZE; ++i) ASSERT_LT(GBK2UC[i - 1][0], GBK2UC[i][0]) << i;
    for (int i = 1; i < UC2GBK_SIZE; ++i) ASSERT_LT(UC2GBK[i - 1][0], UC2GBK[i][0]) << i;
    // An ASCII code is returned as itself, a known two-byte code gives a value of zero or more,
    // and an unknown code gives -1.
    EXPECT_EQ(IsGBKCode(0x41), 0x41);
    EXPECT_GE(IsGBKCode(0xD6D0), 0);
    EXPECT_EQ(IsGBKCode(0xFFFF), -1);
}

TEST(GbkTables, CodeAndCharacterLookups) {
    const struct {
        unsigned short code, character;
    } both_ways[] = {{0xA1A1, 0x3000}, {0xD6D0, 0x4E2D}, {0xCEC4, 0x6587}, {0xA3A1, 0xFF01}};
    for (const auto& c : both_ways) {
        EXPECT_EQ(GB2Unicode(c.code), c.character);
        EXPECT_EQ(Unicode2GB(c.character), c.code);
    }
    EXPECT_EQ(GB2Unicode(0x80), 0x20AC);
    // The fallback is the ideographic space, 0x3000 one way and 0xA1A1 the other. A caller cannot
    // tell it from a real one by the result alone.
    EXPECT_EQ(GB2Unicode(0xFFFF), 0x3000) << "unmapped code";
    EXPECT_EQ(Unicode2GB(0x20AC), 0xA1A1) << "left out of the reverse table";
    EXPECT_EQ(GB2Unicode(0xA4A2), 0x3042);
    EXPECT_EQ(Unicode2GB(0x3042), 0xA1A1) << "kana have no reverse pair";
    // Letters and digits go to their full-width forms: lead byte 0xA3, then the ASCII code plus
    // 0x80. For 'A' that is 0x41 + 0x80 = 0xC1, giving 0xA3C1.
    EXPECT_EQ(Unicode2GB('A'), 0xA3C1);
    EXPECT_EQ(Unicode2GB('z'), 0xA3FA);
    EXPECT_EQ(Unicode2GB('5'), 0xA3B5);
    EXPECT_EQ(Unicode2GB('!'), 0xA1A1) << "other ASCII has no pair";
    // Not every pair is symmetric: 0x00A3 becomes 0xA1EA, but 0xA1EA reads back as 0xFFE1.
    EXPECT_EQ(Unicode2GB(0x00A3), 0xA1EA);
    EXPECT_EQ(Unicode2GB(0xE7C7), 0xA8BC);
    EXPECT_EQ(GB2Unicode(0xA1EA), 0xFFE1);
}

TEST(Utf8Ucs2, SingleCharacters) {
    // The values sit on both sides of the length changes: 0x7F and 0x80 for one and two bytes,
    // 0x7FF and 0x800 for two and three. Both directions return the number of UTF-8 bytes, not of
    // units.
    const struct {
        unsigned short unit;
        const char* utf8;
    } cases[] = {{0x41, "A"},           {0x7F, "\x7F"},          {0x80, "\xC2\x80"},
                 {0x7FF, "\xDF\xBF"},   {0x800, "\xE0\xA0\x80"}, {0x4E2D, "\xE4\xB8\xAD"},
                 {0xFFFF, "\xEF\xBF\xBF"}};
    for (const auto& c : cases) {
        char out[8];
        EXPECT_EQ(ucs2utf8(c.unit, out), static_cast<int>(std::strlen(c.utf8)));
        EXPECT_STREQ(out, c.utf8);
        unsigned short back = 0;
        EXPECT_EQ(utf8ucs2(c.utf8, &back), static_cast<int>(std::strlen(c.utf8)));
        EXPECT_EQ(back, c.unit);
    }
}

TEST(Utf8Ucs2, MalformedAndOutsideTheBmp) {
    // A four-byte sequence does not fit in a 16-bit unit and becomes one 0xFFFD. Bytes that do not
    // form a sequence pass through one by one, so a cut-short E4 B8 gives the two units 0xE4 and
    // 0xB8.
    const struct {
        const char* utf8;
        std::vector<unsigned short> units;
    } cases[] = {
        {"a\xF0\x9F\x98\x80" "b", {'a', 0xFFFD, 'b'}},  // 4-byte: one replacement
        {"\xF0\x9F\x98\x80\xF0\x9F\x8E\x89", {0xFFFD, 0xFFFD}},
        {"\x80x", {0x80, 'x'}},                     // stray continuation byte
        {"\xE4\xB8", {0xE4, 0xB8}},                 // cut short
        {"\xC3\xA9", {0xE9}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ucs2(c.utf8), c.units) << c.utf8;
    EXPECT_EQ(Utf82Wcs("x\xF0\x9F\x98\x80"), std::wstring(L"x\xFFFD"));
    EXPECT_EQ(Wcs2Utf8(std::wstring(1, static_cast<wchar_t>(0x1F600))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf82Gbk("\xF0\x9F\x98\x80"), "\xA1\xA1") << "replaced, not four raw bytes";
}

TEST(Utf8Ucs2, CountsAndLimits) {
    // With a null output the call just counts: two three-byte characters and two letters make 4.
    EXPECT_EQ(utf8ucs2s("\xE4\xB8\xAD\xE6\x96\x87" "ab", nullptr, 100), 4);
    const std::string longText(3000, 'x');
    // The limit of 1024 does not include the closing zero, so the buffer needs one unit more.
    std::vector<unsigned short> out(1025);
    EXPECT_EQ(utf8ucs2s(longText.c_str(), out.data(), 1024), 1024);
    EXPECT_EQ(out[1024], 0);

    const unsigned short text[] = {0x4E2D, 'a', 0};
    char utf8[16];
    EXPECT_EQ(ucs2utf8s(text, utf8), 4);
    EXPECT_STREQ(utf8, "\xE4\xB8\xAD" "a");
}

TEST(Ucs2Strings, Helpers) {
    const unsigned short a[] = {'a', 'b', 0};
    const unsigned short b[] = {'a', 'b', 'c', 0};
    unsigned short copy[4] = {9, 9, 9, 9};
    EXPECT_EQ(__wcslen__(a), 2);
    EXPECT_EQ(__wcscpy__(copy, a), 2);
    EXPECT_EQ(__wcscmp__(copy, a), 0);
    // The result is not ordered as with strcmp: "ab" sorts before "abc", yet the answer is 1. Use
    // it to test for equality.
    EXPECT_EQ(__wcscmp__(a, b), 1);
    // Exactly three units are copied and no zero follows, so the caller has to terminate the text.
    EXPECT_EQ(__wcsncpy__(copy, b, 3), 3);
    EXPECT_EQ(copy[3], 9) << "nothing added";

    wchar_t wide[4];
    EXPECT_EQ(us2wchar(a, 2, wide), 2);
    EXPECT_EQ(std::wstring(wide), L"ab");
    const wchar_t outside[] = {L'x', static_cast<wchar_t>(0x1F600), 0};
    unsigned short narrow[3];
    // The count of 2 leaves out the zero, and the value above 0xFFFF is replaced, not truncated to
    // its low 16 bits.
    wchar2us(outside, 2, narrow);
    EXPECT_EQ(narrow[1], 0xFFFD);
}

TEST(GbkText, RoundTripsAndEdges) {
    EXPECT_EQ(Utf82Gbk("\xE4\xB8\xAD\xE6\x96\x87" "A1!"), "\xD6\xD0\xCE\xC4" "A1!")
        << "ASCII stays single bytes";
    EXPECT_EQ(Gbk2Utf8("\xD6\xD0\xCE\xC4" "A1!"), "\xE4\xB8\xAD\xE6\x96\x87" "A1!");
    EXPECT_EQ(Utf82Gbk("\xE3\x81\x82"), "\xA1\xA1") << "kana convert as unmapped";
    EXPECT_EQ(Gbk2Wcs("a\xD6"), L"a") << "a lone final lead byte is dropped";
    EXPECT_EQ(Wcs2Gbk(L"\x4E2Dz"), "\xD6\xD0z");
    EXPECT_EQ(Gbk2Utf8(""), "");
    EXPECT_EQ(Utf82Gbk(""), "");

    unsigned short units[2];
    EXPECT_EQ(gbk2wchar("\xD6\xD0\xCE\xC4", 4, units, 2), 1) << "room for one unit and the zero";
    EXPECT_EQ(units[0], 0x4E2D);
    EXPECT_EQ(gbk2wchar(nullptr, 4, units, 2), 0);

    const unsigned short zh[] = {0x4E2D, 'a', 0x6587};
    char gbk[8];
    // The first character takes two bytes and 'a' one, which with the zero fills all 4. A
    // character is written whole or not at all.
    EXPECT_EQ(wchar2gbk(zh, 3, gbk, 4), 3) << "the last character needs three bytes of room";
    EXPECT_STREQ(gbk, "\xD6\xD0" "a");
    EXPECT_EQ(wchar2gbk(zh, 0, gbk, 4), 0);
}

}  // namespace
