// Base64 and URL encoding.
#include <gtest/gtest.h>

#include <cstring>

#include "Base64.h"
#include "file_load.h"
#include "temp_home.h"
#include "urlencoder.h"

namespace {

// RFC 4648, section 10.
const std::pair<std::string, std::string> kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, RfcVectorsOverStrings) {
    for (const auto& v : kRfcVectors) {
        EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>(v.first.data()),
                                static_cast<unsigned>(v.first.size())),
                  v.second);
        EXPECT_EQ(base64_decode(v.second), v.first) << v.second;
    }
}

TEST(Base64, RfcVectorsOverBuffers) {
    for (const auto& v : kRfcVectors) {
        // Zero-filled, so reading it as a string ends correctly even for the empty vector.
        char enc[64] = {};
        EXPECT_EQ(CBase64::Base64_Enc(v.first.data(), static_cast<int>(v.first.size()), enc), 0);
        EXPECT_EQ(std::string(enc), v.second);

        char dec[64];
        // With -1 the decoder takes the text up to its NUL; a length of 8 is tried in the next
        // test.
        const int n = CBase64::Base64_Dec(dec, v.second.c_str(), -1);
        EXPECT_EQ(n, static_cast<int>(v.first.size())) << "padding is not data: " << v.second;
        // Built from the returned count, so the comparison does not depend on a terminator.
        EXPECT_EQ(std::string(dec, static_cast<size_t>(n)), v.first);
    }
}

TEST(Base64, DecodingDetails) {
    EXPECT_EQ(base64_decode("Zm9v\nYmFy"), "foo") << "a line break ends the string decoder";
    char dec[64];
    EXPECT_EQ(CBase64::Base64_Dec(dec, "Zm9v\r\n YmFy", -1), 6) << "the buffer decoder skips it";
    EXPECT_EQ(std::string(dec), "foobar");
    EXPECT_EQ(CBase64::Base64_Dec(dec, "Zm9v*mFy", -1), -1);
    // Eight characters are two groups of four and give 2 * 3 = 6 bytes; the other eight are not
    // read.
    EXPECT_EQ(CBase64::Base64_Dec(dec, "Zm9vYmFyZm9vYmFy", 8), 6) << "length limits the text";

    // 32 bytes are ten groups of three plus two left over: 40 + 4 = 44 characters, of which just
    // the last, at index 43, is padding.
    const unsigned char bytes[32] = {1, 2, 3};
    const std::string enc = base64_encode(bytes, 32);
    EXPECT_EQ(enc.size(), 44u);
    EXPECT_EQ(enc.back(), '=');
    EXPECT_NE(enc[42], '=');
}

TEST(Base64, UnpaddedEncodeMatchesThePaddedForm) {
    // All bytes are above 0x7F and so negative where char is signed; a sign-extended value would
    // spoil the neighbouring bits.
    const char high[] = "\x80\xff\xfe\x81\x90";
    char padded[16] = {};
    char bare[16];
    CBase64::Base64_Enc(high, 5, padded);
    CBase64::Encode(high, 5, bare);
    // Five bytes encode to eight characters with one '=', so the first seven are the unpadded
    // form.
    EXPECT_EQ(std::string(bare), std::string(padded, 7));
    char back[16];
    CBase64::Decode(bare, back);
    EXPECT_EQ(std::memcmp(back, high, 5), 0);
}

TEST(UrlEncoding, EncodeAndDecode) {
    // A space becomes '+', while other reserved characters become '%' and two upper-case hex
    // digits.
    EXPECT_EQ(UrlEncode("date: Mon, 01 Jan"), "date%3A+Mon%2C+01+Jan");
    EXPECT_EQ(UrlEncode("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(UrlEncode("\xe4\xb8\xad"), "%E4%B8%AD");
    // Lower-case hex digits decode too; a '%' without two hex digits after it stays as it is.
    EXPECT_EQ(UrlDecode("date%3a+Mon%2C"), "date: Mon,");
    EXPECT_EQ(UrlDecode("100%"), "100%");
    EXPECT_EQ(UrlDecode("%zz"), "%zz");
}

TEST(FileLoad, SizeAndContent) {
    wenlora::testing::TempDir dir;
    const std::string f = dir.file("data");
    // Starts non-zero so that the check below proves the failed call resets it.
    unsigned size = 7;
    EXPECT_EQ(get_file_size(f.c_str(), size), -1);
    EXPECT_EQ(size, 0u);
    char buf[16];
    EXPECT_EQ(load_file(f.c_str(), buf), 1);
    wenlora::testing::writeFile(f, "");
    EXPECT_EQ(load_file(f.c_str(), buf), 1) << "an empty file";
    wenlora::testing::writeFile(f, "abc");
    EXPECT_EQ(get_file_size(f.c_str(), size), 0);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(load_file(f.c_str(), buf), 0);
    EXPECT_STREQ(buf, "abc");
    // Three bytes and the NUL need four, one more than the capacity given.
    EXPECT_EQ(load_file(f.c_str(), buf, 3), 1) << "does not fit with its NUL";
}

}  // namespace
