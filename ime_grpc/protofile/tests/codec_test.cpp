/*
 * Checks the codec by passing bodies through serialized bytes and back, plus the lookup of a
 * parameter in a body. roundTrip does the encoding, parsing and decoding, and the first two tests
 * compare its result with what went in.
 */
#include <gtest/gtest.h>

#include <string>

#include "ParamCodec.h"

namespace {

// Through the wire format, as the other end of the link sees it.
ImeParamsBodyPtr roundTrip(const ImeParamsBody& body, const std::string& clientname) {
    Wenlora::WenloraParam sent;
    companion::bodyToMessage(body, clientname, &sent);
    std::string wire;
    EXPECT_TRUE(sent.SerializeToString(&wire));
    Wenlora::WenloraParam received;
    EXPECT_TRUE(received.ParseFromString(wire));
    return companion::messageToBody(received);
}

TEST(Codec, EveryFieldSurvivesExceptTheInternalFlag) {
    // The explicit length keeps all four bytes: 'a', NUL, 'b' and 0xFF. Built from the literal
    // alone, the string would stop after 'a'.
    const std::string binary("a\0b\xff", 4);
    const ImeParamsBody body("pad", "process", ImeGrpcParam{{"recogManner", "4096"}, {"", "empty key"}, {"v", ""}},
                             binary, true, -7, "Failed to process", true);
    // The body's own name "pad" must give way to "wenlora", and its flag goes in as true but must
    // come out false.
    ImeParamsBodyPtr got = roundTrip(body, "wenlora");
    EXPECT_EQ(got->clientname, "wenlora") << "the sender writes its own name";
    EXPECT_EQ(got->command, "process");
    EXPECT_EQ(got->params, body.params);
    EXPECT_EQ(got->data, binary);
    EXPECT_TRUE(got->response);
    EXPECT_EQ(got->errcode, -7);
    EXPECT_EQ(got->errstr, "Failed to process");
    EXPECT_FALSE(got->flag);
}

TEST(Codec, DefaultsArriveAsDefaults) {
    const ImeParamsBody body("c", "commit", ImeGrpcParam(), std::string(), false, 0, std::string(), false);
    ImeParamsBodyPtr got = roundTrip(body, body.clientname);
    EXPECT_EQ(got->clientname, "c");
    EXPECT_TRUE(got->params.empty());
    EXPECT_TRUE(got->data.empty());
    EXPECT_FALSE(got->response);
    EXPECT_EQ(got->errcode, 0);
}

TEST(Codec, TheBodyHelperFindsParams) {
    const ImeParamsBody body("c", "commit", ImeGrpcParam{{"str", "你好"}}, std::string(), false, 0, std::string(), false);
    // ASSERT stops the test here on null, because the next line dereferences the result.
    ASSERT_NE(body.param("str"), nullptr);
    EXPECT_EQ(*body.param("str"), "你好");
    EXPECT_EQ(body.param("missing"), nullptr);
}

}  // namespace
