// Resources: custom phrases, category dictionaries, the user dictionary
// block and what happens with damaged data.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine_fixture.h"
#include "startup_resources.h"
#include "temp_home.h"
#include "utf16_text.h"
#include "wenlora_paths.h"

namespace zorath {
namespace testing {
namespace {




std::vector<std::string> texts(Session& s, int n) {
    std::vector<std::string> out;
    for (const Result& r : s.page(n)) out.push_back(r.text);
    return out;
}

TEST_F(EngineTest, CustomPhrasesAppearAtTheirPositionForTheirKey) {
    ASSERT_EQ(engine().load(RESID_CUSTOM, "USER_CUSTOM", utf16LeFile(u"qvtz=1,PelloraTolvane")), 0);
    ASSERT_EQ(engine().addCustomPhrase("nihao", u"你好呀朋友", 3), 0);
    ASSERT_EQ(engine().addCustomPhrase("yx", u"邮箱地址", 100000), 0);  // clamped to the end of the list
    {
        Session s(engine(), PY_26);
        ASSERT_EQ(s.type("qvtz"), 0);
        Result r;
        ASSERT_TRUE(s.result(0, r));
        EXPECT_EQ(r.text, "PelloraTolvane");
        EXPECT_EQ(r.pinyin.size(), 4u);
    }
    {
        Session s(engine(), PY_26);
        ASSERT_EQ(s.type("nihao"), 0);
        auto list = texts(s, 5);
        ASSERT_GE(list.size(), 3u);
        EXPECT_EQ(list[2], "你好呀朋友");
        EXPECT_EQ(list[0], "你好");
    }
    {
        Session s(engine(), PY_26);
        ASSERT_EQ(s.type("yx"), 0);
        Result r;
        ASSERT_TRUE(s.result(s.count() - 1, r));
        EXPECT_EQ(r.text, "邮箱地址");
    }
    // Unloading forgets the phrases; the file brings them back.
    ASSERT_EQ(engine().unload(RESID_CUSTOM, "USER_CUSTOM"), 0);
    EXPECT_NE(firstCandidate(PY_26, "nihao", 0, 0), "<none>");
    ASSERT_EQ(engine().load(RESID_CUSTOM, "USER_CUSTOM", utf16LeFile(u"qvtz=1,PelloraTolvane")), 0);
    EXPECT_EQ(firstCandidate(PY_26, "qvtz"), "PelloraTolvane");
}

// A phrase may hold a character beyond the BMP (an emoji): it travels as a
// surrogate pair from the file through the engine and reaches the module as
// that character. A lone surrogate is no character and is refused.
TEST_F(EngineTest, CustomPhrasesBeyondTheBmpAreOfferedWhole) {
    std::u16string file = u"qvtz=1,PelloraTolvane\nemo=1,笑\U0001F600脸\nemq=1,\u263A\nbad=1,x";
    file += static_cast<char16_t>(0xD83D);
    file += u"y\n";
    ASSERT_EQ(engine().load(RESID_CUSTOM, "USER_CUSTOM", utf16LeFile(file)), 0);
    EXPECT_EQ(firstCandidate(PY_26, "emo"), "笑\xF0\x9F\x98\x80脸");
    EXPECT_EQ(firstCandidate(PY_26, "emq"), "\xE2\x98\xBA");
    EXPECT_NE(firstCandidate(PY_26, "bad").substr(0, 1), "x");
}

// What Zor_ResSave gives for the phrases is the same text format.
TEST_F(EngineTest, CustomPhrasesSaveInTheirOwnFormat) {
    EntryPoints lib(resourceDir());
    ASSERT_NE(lib.engine, nullptr);
    const std::string text = utf16LeFile(u"qvtz=1,PelloraTolvane");
    ResLoadParam in{RESID_CUSTOM, "USER_CUSTOM", text.data(), text.size()};
    ASSERT_EQ(lib.resLoad(lib.engine, &in, RES_LOAD_TXT_UNICODE), 0);
    ResSaveParam p{RESID_CUSTOM, "USER_CUSTOM", nullptr, -1};
    ASSERT_EQ(lib.resSave(lib.engine, &p, RES_SAVE_TXT), 0);
    std::string saved(static_cast<size_t>(p.memorysize), '\0');
    p.memory = &saved[0];
    ASSERT_EQ(lib.resSave(lib.engine, &p, RES_SAVE_TXT), 0);
    EXPECT_NE(saved.find(utf16LeFile(u"qvtz=1,PelloraTolvane").substr(2)), std::string::npos);
}

TEST_F(EngineTest, CategoryDictionaryLoadsReplacesAndUnloads) {
    const std::string name = "/home/user/.config/wenlora/celldcits/42.bin";
    const std::string made = "泽洛拉 ze'luo'la 10\n";
    EXPECT_NE(firstCandidate(PY_26, "zeluola"), "泽洛拉");
    ASSERT_EQ(engine().load(RESID_CLASS_DICT, name, made), 0);
    EXPECT_EQ(firstCandidate(PY_26, "zeluola"), "泽洛拉");

    // Loading the same name again replaces the words.
    ASSERT_EQ(engine().load(RESID_CLASS_DICT, name, "择罗拉 ze'luo'la\n"), 0);
    EXPECT_NE(firstCandidate(PY_26, "zeluola"), "泽洛拉");

    ASSERT_EQ(engine().unload(RESID_CLASS_DICT, name), 0);
    EXPECT_NE(firstCandidate(PY_26, "zeluola"), "择罗拉");
    EXPECT_EQ(engine().unload(RESID_CLASS_DICT, name), 0);  // not loaded: still 0
    EXPECT_EQ(engine().unload(RESID_CLASS_DICT, "never-loaded"), 0);
}

// Words the language model has never seen must still come first when the
// whole input spells one of them, ahead of splits into words it knows, even
// when the user has used a word of the split before (history lifts it).
TEST_F(EngineTest, CategoryWordSpellingTheWholeInputComesFirst) {
    {
        Session s(engine(), PY_26);
        ASSERT_EQ(s.type("manong"), 0);
        Result r;
        ASSERT_TRUE(s.result(0, r));
        ASSERT_EQ(r.text, "码农");
        ASSERT_EQ(engine().addUserWord(r.code), 0);
    }
    ASSERT_EQ(engine().load(RESID_CLASS_DICT, "slang", "码农哥 ma'nong'ge\n石涧 shi'jian\n"), 0);
    EXPECT_EQ(firstCandidate(PY_26, "manongge"), "码农哥");
    {
        // Also for the keys left after a chosen word.
        Session s(engine(), PY_26);
        ASSERT_EQ(s.type("womanongge"), 0);
        auto page = s.page(20);
        auto wo = std::find_if(page.begin(), page.end(), [](const Result& r) { return r.text == "我"; });
        ASSERT_NE(wo, page.end());
        ASSERT_EQ(s.choose(static_cast<int>(wo - page.begin())), 0);
        Result r;
        ASSERT_TRUE(s.result(0, r));
        EXPECT_EQ(r.text, "码农哥");
    }
    // A short unknown word does not push aside the common word it sounds like.
    EXPECT_EQ(firstCandidate(PY_26, "shijian"), "时间");
}

// Words of one reading come in the order of their weights (the language model
// scores them all alike); without weights, in the file's order.
TEST_F(EngineTest, CategoryWeightsOrderWordsOfOneReading) {
    const struct {
        const char* file;
        const char* first;
    } cases[] = {
        {"马农歌 ma'nong'ge 1\n码农哥 ma'nong'ge 9\n", "码农哥"},
        {"码农哥 ma'nong'ge 1\n马农歌 ma'nong'ge 9\n", "马农歌"},
        {"码农哥 ma'nong'ge\n马农歌 ma'nong'ge\n", "码农哥"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(engine().load(RESID_CLASS_DICT, "weights", c.file), 0);
        EXPECT_EQ(firstCandidate(PY_26, "manongge"), c.first) << c.file;
    }
}

TEST_F(EngineTest, TruncatedAndBadCategoryLinesAreSkipped) {
    const std::string bytes =
        "# comment\n"
        "坏行没有拼音\n"
        "拼音不对 pin\n"
        "\xF0\x9F\x98\x80 xiao\n"      // outside the BMP
        "泽洛拉 ze'luo'la 5\n"
        "洛泽塔 luo'ze'ta";            // torn: no line feed
    ASSERT_EQ(engine().load(RESID_CLASS_DICT, "torn", bytes), 0);
    EXPECT_EQ(firstCandidate(PY_26, "zeluola"), "泽洛拉");
    EXPECT_NE(firstCandidate(PY_26, "luozeta"), "洛泽塔");
}

TEST_F(EngineTest, ShippedSampleDictionariesLoad) {
    std::string dir = wenlora::paths::resourceDir() + "/celldict-samples/";
    for (const char* file : {"computing.txt", "food.txt", "geography.txt"}) {
        std::ifstream in(dir + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_GT(bytes.str().size(), 1000u) << file;
        EXPECT_EQ(engine().load(RESID_CLASS_DICT, dir + file, bytes.str()), 0) << file;
    }
}

TEST_F(EngineTest, DamagedUserDictionaryIsIgnoredNotTrusted) {
    std::u16string code;
    {
        Session s(engine(), PY_26);
        ASSERT_EQ(s.type("zeluo"), 0);
        Result r;
        ASSERT_TRUE(s.result(0, r));
        code = r.code;
    }
    ASSERT_EQ(engine().addUserWord(code), 0);
    std::string saved;
    ASSERT_EQ(engine().saveUserWords(saved), 0);
    ASSERT_GT(saved.size(), 16u);

    std::string flipped = saved;
    flipped[flipped.size() / 2] ^= 0x5A;
    const std::string damaged[] = {
        flipped,
        saved.substr(0, saved.size() / 2),  // torn write
        "not a dictionary at all",
        std::string(4096, '\xFF'),
    };
    for (const std::string& bytes : damaged) {
        // Refused and set aside; typing goes on with an empty dictionary.
        EXPECT_EQ(engine().load(RESID_USER_DICT, "USER_DICT", bytes), 0);
        EXPECT_FALSE(wenlora::testing::fileExists(userDir() + "/userdict.bin"));
        EXPECT_NE(firstCandidate(PY_26, "zeluo"), "<none>");
    }
    std::vector<std::string> files;
    listDir(userDir(), files);
    size_t aside = 0;
    for (const std::string& f : files) aside += f.find("userdict.bin.damaged-") != std::string::npos;
    EXPECT_GE(aside, 1u);  // one a second: several in one second replace each other
    EXPECT_EQ(engine().load(RESID_USER_DICT, "USER_DICT", saved), 0);
    EXPECT_TRUE(wenlora::testing::fileExists(userDir() + "/userdict.bin"));
}

TEST_F(EngineTest, SaveReportsTheSizeThenFillsTheBuffer) {
    EntryPoints lib(resourceDir());
    ASSERT_NE(lib.engine, nullptr);
    ResSaveParam p{RESID_USER_DICT, "USER_DICT", nullptr, -1};
    ASSERT_EQ(lib.resSave(lib.engine, &p, RES_SAVE_BIN), 0);
    ASSERT_GT(p.memorysize, 0);
    std::string small(static_cast<size_t>(p.memorysize - 1), '\0');
    ResSaveParam tooSmall{RESID_USER_DICT, "USER_DICT", small.data(), p.memorysize - 1};
    EXPECT_NE(lib.resSave(lib.engine, &tooSmall, RES_SAVE_BIN), 0);
    ResSaveParam unsupported{RESID_MAIN_DICT, "MAIN_DICT", nullptr, -1};
    EXPECT_NE(lib.resSave(lib.engine, &unsupported, RES_SAVE_BIN), 0);
}

}  // namespace
}  // namespace testing
}  // namespace zorath
