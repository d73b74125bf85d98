// Association, word to pinyin and simplified/traditional conversion, with
// the 64-unit buffers of the boundary.
#include "engine_fixture.h"

namespace zorath {
namespace testing {
namespace {




TEST_F(EngineTest, AssociationGivesFollowUpWords) {
    Session s(engine(), PY_26);
    ASSERT_EQ(s.associate("中国"), 0);
    int n = s.count();
    ASSERT_GT(n, 3);
    EXPECT_LE(n, 30);
    Result r;
    ASSERT_TRUE(s.result(0, r));
    EXPECT_FALSE(r.text.empty());
    EXPECT_FALSE(r.code.empty());

    // A word with no known follower falls back to its last character.
    Session rare(engine(), PY_26);
    ASSERT_EQ(rare.associate("泽洛拉国"), 0);
    EXPECT_GT(rare.count(), 0);

    Session empty(engine(), PY_26);
    EXPECT_EQ(empty.associate(""), 0);
    EXPECT_EQ(empty.count(), 0);

    // Typing leaves the association list.
    ASSERT_EQ(s.type("ni"), 0);
    ASSERT_TRUE(s.result(0, r));
    EXPECT_EQ(r.pinyin, "Ni");
}

TEST_F(EngineTest, WordToPinyinByLongestMatch) {
    std::string pinyin;
    ASSERT_EQ(engine().wordToPinyin("银行", pinyin), 0);
    EXPECT_EQ(pinyin, "yin'hang");
    ASSERT_EQ(engine().wordToPinyin("行", pinyin), 0);
    EXPECT_EQ(pinyin, "xing");
    ASSERT_EQ(engine().wordToPinyin("中国人", pinyin), 0);
    EXPECT_EQ(pinyin, "zhong'guo'ren");
    EXPECT_NE(engine().wordToPinyin("abc", pinyin), 0);
    EXPECT_NE(engine().wordToPinyin("", pinyin), 0);
    // Sixty-three characters need more than 64 units of reading: cut, never overflowed.
    std::string longWord;
    for (int i = 0; i < 63; ++i) longWord += "中";
    ASSERT_EQ(engine().wordToPinyin(longWord, pinyin), 0);
    EXPECT_EQ(pinyin.size(), 63u);
}

TEST_F(EngineTest, SimplifiedAndTraditional) {
    std::string out;
    ASSERT_EQ(engine().tradToSimple("繁體中文", out), 0);
    EXPECT_EQ(out, "繁体中文");
    ASSERT_EQ(engine().tradToSimple("", out), 0);
    EXPECT_EQ(out, "");

    // The other direction, and a tiny output buffer, at the entry point: a
    // terminated prefix, nothing past its end.
    EntryPoints lib(resourceDir());
    ASSERT_NE(lib.engine, nullptr);
    std::u16string simple = toUtf16("简体中文");
    uint16_t wide[16] = {0};
    SimpleToTradParam s2t{SIMPLE_TO_TRAD, reinterpret_cast<const uint16_t*>(simple.data()),
                          static_cast<int32_t>(simple.size())};
    OutWordParam all{wide, 16};
    ASSERT_EQ(lib.simpleToTrad(lib.engine, &s2t, &all), 0);
    EXPECT_EQ(toUtf8(std::u16string(reinterpret_cast<const char16_t*>(wide))), "簡體中文");

    std::u16string in = toUtf16("繁體中文");
    uint16_t buffer[4] = {0x7777, 0x7777, 0x7777, 0x7777};
    SimpleToTradParam p{TRAD_TO_SIMPLE, reinterpret_cast<const uint16_t*>(in.data()),
                        static_cast<int32_t>(in.size())};
    OutWordParam o{buffer, 3};
    ASSERT_EQ(lib.simpleToTrad(lib.engine, &p, &o), 0);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 0x7777);
}

}  // namespace
}  // namespace testing
}  // namespace zorath
