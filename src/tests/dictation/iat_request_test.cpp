// Signing the request target and building the frames.
#include <gtest/gtest.h>

#include <json/json.h>

#include "hmacSha256.h"
#include "iatFrames.h"
#include "speechParam.h"
#include "test_iat_server.h"

namespace {

// A function that returns a value cannot use ASSERT_TRUE, so a parse error is recorded and the
// caller's checks still run on whatever v holds.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
    return v;
}

// The chosen times exercise padding: 1704067205 is five seconds into 2024, giving day 01 and
// 00:00:05.
TEST(IatSigning, DateIsEnglishUtcWithPaddedFields) {
    EXPECT_EQ(getUTCTime(1700000000), "Tue, 14 Nov 2023 22:13:20 UTC");
    EXPECT_EQ(getUTCTime(1704067205), "Mon, 01 Jan 2024 00:00:05 UTC");
    EXPECT_EQ(getUTCTime(1714867200), "Sun, 05 May 2024 00:00:00 UTC");
}

TEST(IatSigning, HmacMatchesTheStandardVector) {
    // RFC 4231, test case 2.
    EXPECT_EQ(HmacWithShaTobase64("what do ya want for nothing?", "Jefe"),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    // An empty message still gives a full 32-byte digest, and base64 turns 32 bytes into 11 groups
    // of 4 characters, padding included: 44.
    EXPECT_EQ(HmacWithShaTobase64("", "k").size(), 44u);
}

TEST(IatSigning, TargetCarriesAuthorizationDateAndHost) {
    const std::string target = assembleAuthUrl("iat.example.test", "/v2/iat", "key123", "secret", 1700000000);
    ASSERT_EQ(target.rfind("/v2/iat?authorization=", 0), 0u) << target;
    EXPECT_NE(target.find("&date=Tue%2C+14+Nov+2023+22%3A13%3A20+UTC&host=iat.example.test"), std::string::npos)
        << target;
    // The first '=' ends the name authorization and the first '&' ends its value, since base64
    // text cannot contain '&'.
    const size_t begin = target.find('=') + 1;
    const std::string auth = testBase64Decode(target.substr(begin, target.find('&') - begin));
    // The signed text is three lines joined by newlines, with none at the end. It holds the date
    // in plain form, while the target carries the same date percent-encoded.
    const std::string signature = HmacWithShaTobase64(
        "host: iat.example.test\ndate: Tue, 14 Nov 2023 22:13:20 UTC\nGET /v2/iat HTTP/1.1", "secret");
    EXPECT_EQ(auth, "hmac username=\"key123\", algorithm=\"hmac-sha256\", headers=\"host date request-line\", "
                    "signature=\"" + signature + "\"");
}

TEST(IatFrames, BusinessParametersFromEveryForm) {
    struct Case {
        std::string params;
        bool parsed;
        std::string language, accent;
    } cases[] = {
        {iatSessionParams(1), true, "zh_cn", "mandarin"},
        {iatSessionParams(2), true, "zh_cn", "cantonese"},
        {iatSessionParams(3), true, "en_us", "mandarin"},  // English is sent as English
        {iatSessionParams(0), true, "zh_cn", "mandarin"},  // no language part: defaults
        {"{\"language\":\"en_us\",\"vad_eos\":3000}", true, "en_us", "mandarin"},
        {"garbage", false, "zh_cn", "mandarin"},
    };
    for (const Case& c : cases) {
        // Starts at the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the row.
        bool parsed = !c.parsed;
        const Json::Value b = iatBusinessParams(c.params, &parsed);
        EXPECT_EQ(parsed, c.parsed) << c.params;
        EXPECT_EQ(b["language"].asString(), c.language) << c.params;
        EXPECT_EQ(b["accent"].asString(), c.accent) << c.params;
        EXPECT_EQ(b["domain"].asString(), "iat") << c.params;
        EXPECT_EQ(b["dwa"].asString(), "wpgs") << c.params;
        // The session text spells the value as vad_eos=1800, yet it must come out as a JSON
        // integer, and the unparsable row must have one too.
        EXPECT_TRUE(b["vad_eos"].isInt()) << c.params;
    }
    // Code 11 leaves the language slot empty, which is why two commas meet.
    EXPECT_EQ(iatSessionParams(11), "domain = iat,, vad_eos=1800, dwa=wpgs");
}

TEST(IatFrames, FirstMiddleAndLastFrames) {
    bool parsed = false;
    const Json::Value first = parse(iatFirstFrame("ab12cd34", iatBusinessParams(iatSessionParams(1), &parsed)));
    EXPECT_EQ(first["common"]["app_id"].asString(), "ab12cd34");
    EXPECT_EQ(first["business"]["vad_eos"].asInt(), 1800);
    EXPECT_EQ(first["data"]["status"].asInt(), 0);
    // AAA= decodes to two zero bytes, one silent 16-bit sample, so the opening frame carries no
    // recorded sound.
    EXPECT_EQ(first["data"]["audio"].asString(), "AAA=");
    EXPECT_EQ(first["data"]["format"].asString(), "audio/L16;rate=16000");
    EXPECT_EQ(first["data"]["encoding"].asString(), "raw");

    const Json::Value middle = parse(iatAudioFrame(1, std::string("\x01\x02\x03", 3)));
    EXPECT_EQ(middle["data"]["status"].asInt(), 1);
    EXPECT_EQ(middle["data"]["audio"].asString(), "AQID");
    // The app id travels in the opening frame and is not repeated with the audio.
    EXPECT_FALSE(middle.isMember("common"));

    const Json::Value last = parse(iatAudioFrame(2, ""));
    EXPECT_EQ(last["data"]["status"].asInt(), 2);
    EXPECT_EQ(last["data"]["audio"].asString(), "");
}

}  // namespace
