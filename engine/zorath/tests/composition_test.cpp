// Typing: the reading of every candidate, partial selection and undo, edits
// at a position, learning, and each input method.
#include <cctype>

#include "engine_fixture.h"

namespace zorath {
namespace testing {
namespace {




// The reading has one character per key consumed, the keys themselves with
// each syllable start upper-cased.
void expectReadingMatchesKeys(const Result& r, const std::string& keys, const std::string& where) {
    ASSERT_FALSE(r.pinyin.empty()) << where << " " << r.text;
    ASSERT_LE(r.pinyin.size(), keys.size()) << where << " " << r.text;
    for (size_t i = 0; i < r.pinyin.size(); ++i) {
        EXPECT_EQ(std::tolower(static_cast<unsigned char>(r.pinyin[i])), keys[i])
            << where << " " << r.text << " reading " << r.pinyin;
    }
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(r.pinyin[0])) || r.pinyin[0] == '\'' ||
                std::isdigit(static_cast<unsigned char>(r.pinyin[0])))
        << where;
}

// Position of the candidate with this text on the page, -1 when absent.
int indexOf(const std::vector<Result>& page, const std::string& text) {
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i].text == text) return static_cast<int>(i);
    }
    return -1;
}

struct ReadingCase {
    int method;
    int plan;
    uint32_t fuzzy;
    const char* keys;
    const char* text;          // expected first (or, with fuzzy syllables, on the first page)
    const char* firstReading;
};

TEST_F(EngineTest, ReadingHasOneCharacterPerKeyConsumed) {
    const ReadingCase cases[] = {
        {PY_26 | CORRECT, 0, 0, "nihaoshijie", "你好世界", "NiHaoShiJie"},
        {PY_26, 0, 0, "xi'an", "西安", "Xi'An"},
        {PY_26, 0, 0, "zgr", "中国人", "ZGR"},
        // initials alone: a set phrase before the nouns the model's texts
        // favour, an everyday word before a set phrase
        {PY_26, 0, 0, "nh", "你好", "NH"},
        {PY_26, 0, 0, "xx", "学习", "XX"},
        {PY_26, 0, 0, "woshizhongguoren", "我是中国人", "WoShiZhongGuoRen"},
        // the sentence the model scores best along its own words, not the
        // one the decoder's single path into each word leads to
        {PY_26, 0, 0, "shoujidedianchi", "手机的电池", "ShouJiDeDianChi"},
        {PY_26, 0, 0, "zaijianchayibian", "再检查一遍", "ZaiJianChaYiBian"},
        {DP_26, 1, 0, "nihk", "你好", "NiHk"},
        {DP_26, 2, 0, "nihk", "你好", "NiHk"},
        {DP_26, 3, 0, "nihd", "你好", "NiHd"},
        {DP_26, 4, 0, "nihc", "你好", "NiHc"},
        {DP_26, 5, 0, "nihq", "你好", "NiHq"},
        {DP_26, 6, 0, "nihk", "你好", "NiHk"},
        {DP_26 | CORRECT, 7, 0, "nihk", "你好", "NiHk"},
        // ";" reaches the engine as "'" and stays a key of the reading.
        {DP_26, 2, 0, "x'", nullptr, "X'"},
        {DP_26, 7, 0, "vsgo", "中国", "VsGo"},
        {PY_26, 0, FUZZY_ZH_Z | FUZZY_Z_ZH, "zongguo", "中国", "ZongGuo"},
        {PY_26, 0, FUZZY_L_N | FUZZY_N_L, "lihao", "你好", "LiHao"},
        {PY_26, 0, FUZZY_IN_ING | FUZZY_ING_IN, "xinming", nullptr, "XinMing"},
    };
    for (const ReadingCase& c : cases) {
        std::string where = std::string(c.keys) + " plan " + std::to_string(c.plan);
        Session s(engine(), c.method, c.plan, c.fuzzy);
        ASSERT_TRUE(s.ok()) << where;
        ASSERT_EQ(s.type(c.keys), 0) << where;
        auto page = s.page(9);
        ASSERT_FALSE(page.empty()) << where;
        if (c.text && c.fuzzy) {
            bool found = false;
            for (const Result& r : page) found |= r.text == c.text;
            EXPECT_TRUE(found) << where;
        } else if (c.text) {
            EXPECT_EQ(page[0].text, c.text) << where;
        }
        EXPECT_EQ(page[0].pinyin, c.firstReading) << where;
        for (const Result& r : page) expectReadingMatchesKeys(r, c.keys, where);
    }
}

// The text committed before ranks what follows it, but initials typed after
// it give what they give at the start of a text: so few keys leave the text
// to pick the word on its own (浓厚 for the "nh" of 你好 after 比较).
TEST_F(EngineTest, TextBeforeRanksSpelledWordsButLeavesAbbreviations) {
    const struct {
        const char* before;
        const char* keys;
        const char* first;
    } cases[] = {
        {"", "nh", "你好"},         {"比较", "nh", "你好"},   {"我们", "nh", "你好"},
        {"你", "nh", "你好"},       {"脑海", "nh", "你好"},   {"好", "nh", "你好"},
        {"", "xx", "学习"},         {"比较", "xx", "学习"},   {"女孩", "xx", "学习"},
        {"", "dbq", "对不起"},      {"这个", "dbq", "对不起"}, {"已经", "mgx", "没关系"},
        {"他说", "bhys", "不好意思"}, {"电脑", "mwt", "没问题"},
        // a word typed as initials ahead of a spelled one
        {"比较", "nhma", "你好吗"},
        // spelled keys: the text before decides
        {"请把文", "jianfageiwo", "件发给我"}, {"这个孩", "zihencongming", "子很聪明"},
    };
    for (const auto& c : cases) {
        Session s(engine(), PY_26 | CORRECT);
        if (*c.before) {
            ASSERT_EQ(s.setContent(c.before), 0);
        }
        ASSERT_EQ(s.type(c.keys), 0);
        Result first;
        ASSERT_TRUE(s.result(0, first));
        EXPECT_EQ(first.text, c.first) << c.before << " | " << c.keys;
    }
}

// ";" reaches the engine as "'". Where the plan's layout has it ("ing" in
// plans 2, 5 and 7) it is that final; where it starts no syllable it goes
// with the word before it, a separator that never shows in the text; plans
// without it refuse the key.
TEST_F(EngineTest, SemicolonFollowsEachPlansLayout) {
    struct Case {
        int plan;
        const char* keys;
        bool accepted;
        const char* text;     // first candidate
        const char* reading;  // its reading
    };
    const Case cases[] = {
        {1, "nihk'", false, "你好", "NiHk"},
        {3, "nihd'", false, "你好", "NiHd"},
        {4, "nihc'", false, "你好", "NiHc"},
        {6, "nihk'", false, "你好", "NiHk"},
        {2, "nihk'", true, "你好", "NiHk'"},
        {5, "nihq'", true, "你好", "NiHq'"},
        {7, "nihk'", true, "你好", "NiHk'"},
        {2, "x'", true, "型", "X'"},
        {5, "n'", true, "宁", "N'"},
        {7, "y'", true, "应", "Y'"},
        {2, "nihk'n'", true, "你好宁", "NiHk'N'"},
        {7, "ni'y'", true, "你应", "Ni'Y'"},
    };
    for (const Case& c : cases) {
        std::string where = std::string(c.keys) + " plan " + std::to_string(c.plan);
        Session s(engine(), DP_26 | CORRECT, c.plan);
        ASSERT_TRUE(s.ok()) << where;
        EXPECT_EQ(s.type(c.keys) == 0, c.accepted) << where;
        auto page = s.page(9);
        ASSERT_FALSE(page.empty()) << where;
        EXPECT_EQ(page[0].text, c.text) << where;
        EXPECT_EQ(page[0].pinyin, c.reading) << where;
        for (const Result& r : page) {
            EXPECT_EQ(r.text.find(';'), std::string::npos) << where << " " << r.text;
            expectReadingMatchesKeys(r, c.keys, where);
        }
    }
}

TEST_F(EngineTest, PartialSelectionLeavesTheRestAndUndoRestoresIt) {
    Session s(engine(), PY_26);
    ASSERT_EQ(s.type("nihaoshijie"), 0);
    auto page = s.page(9);
    int hello = indexOf(page, "你好");
    ASSERT_GE(hello, 0);
    ASSERT_EQ(s.choose(hello), 0);
    EXPECT_EQ(first(s), "世界|ShiJie");
    ASSERT_EQ(s.undo(), 0);
    EXPECT_EQ(first(s), "你好世界|NiHaoShiJie");
}

// A separator right after a chosen word goes with it: the apostrophe in full
// pinyin, in double pinyin a ";" that starts no syllable.
TEST_F(EngineTest, SeparatorAfterAChosenWordBelongsToIt) {
    struct Case {
        int method;
        int plan;
        const char* keys;
        const char* word;
        const char* wordReading;
        const char* restReading;  // of the first candidate afterwards
    };
    const Case cases[] = {
        {PY_26, 0, "xi'an", "西", "Xi'", "An"},
        {DP_26, 2, "nihk'n'", "你好", "NiHk'", "N'"},
    };
    for (const Case& c : cases) {
        Session s(engine(), c.method, c.plan);
        ASSERT_EQ(s.type(c.keys), 0) << c.keys;
        auto page = s.page(9);
        int word = indexOf(page, c.word);
        ASSERT_GE(word, 0) << c.keys;
        EXPECT_EQ(page[word].pinyin, c.wordReading) << c.keys;
        ASSERT_EQ(s.choose(word), 0) << c.keys;
        Result rest;
        ASSERT_TRUE(s.result(0, rest)) << c.keys;
        EXPECT_EQ(rest.pinyin, c.restReading) << c.keys;
    }
}

TEST_F(EngineTest, EditsCountChosenCodesThenRemainingKeys) {
    Session s(engine(), PY_26);
    ASSERT_EQ(s.type("nihaoshijie"), 0);
    auto page = s.page(9);
    int hello = indexOf(page, "你好");
    ASSERT_GE(hello, 0);
    size_t code = page[hello].code.size();
    ASSERT_EQ(s.choose(hello), 0);
    // Delete the last key ("e"), then insert it again at the end.
    int end = static_cast<int>(code + 6);
    ASSERT_EQ(s.backspace(end), 0);
    Result r;
    ASSERT_TRUE(s.result(0, r));
    EXPECT_EQ(r.pinyin.size(), 5u);
    ASSERT_EQ(s.insert('e', end - 1), 0);
    ASSERT_TRUE(s.result(0, r));
    EXPECT_EQ(r.text, "世界");
    // Insert before the first remaining key: "x" + "shijie".
    ASSERT_EQ(s.insert('x', static_cast<int>(code)), 0);
    ASSERT_TRUE(s.result(0, r));
    EXPECT_EQ(r.pinyin.size(), 7u);
    EXPECT_EQ(r.pinyin[0], 'X');
    // Nothing before the chosen word's code can be edited.
    EXPECT_NE(s.backspace(0), 0);
}

TEST_F(EngineTest, LearnedConcatenationComesFirstAndSurvivesSaveAndLoad) {
    // Choose a rare split, learn the concatenated codes, then type again.
    std::u16string joined;
    std::string joinedText;
    {
        Session s(engine(), PY_26);
        ASSERT_EQ(s.type("shijie"), 0);
        auto page = s.page(20);
        int pick = -1;
        for (size_t i = 0; i < page.size(); ++i) {
            if (page[i].pinyin == "Shi" && page[i].text != "是" && page[i].text != "时") pick = static_cast<int>(i);
        }
        ASSERT_GE(pick, 0);
        joined += page[pick].code;
        joinedText += page[pick].text;
        ASSERT_EQ(s.choose(pick), 0);
        Result last;
        for (const Result& r : s.page(20)) {
            if (r.pinyin == "Jie") last = r;
        }
        ASSERT_EQ(last.pinyin, "Jie");
        joined += last.code;
        joinedText += last.text;
    }
    ASSERT_NE(firstCandidate(PY_26, "shijie"), joinedText);
    ASSERT_EQ(engine().addUserWord(joined), 0);
    EXPECT_EQ(firstCandidate(PY_26, "shijie"), joinedText);

    std::string saved;
    ASSERT_EQ(engine().saveUserWords(saved), 0);
    ASSERT_EQ(engine().unload(RESID_USER_DICT, "USER_DICT"), 0);
    EXPECT_NE(firstCandidate(PY_26, "shijie"), joinedText);  // unloading forgets
    ASSERT_EQ(engine().load(RESID_USER_DICT, "USER_DICT", saved), 0);
    EXPECT_EQ(firstCandidate(PY_26, "shijie"), joinedText);
}

TEST_F(EngineTest, FiveStrokeListsExactCodesAndFollowsTheStyleFile) {
    Session s(engine(), WB_26);
    ASSERT_EQ(s.type("wqvb"), 0);
    EXPECT_EQ(s.count(), 2);  // 你好, 您好: an exact count for a full code
    Result r;
    ASSERT_TRUE(s.result(0, r));
    EXPECT_EQ(r.text, "你好");
    EXPECT_NE(s.type("a"), 0);  // no five-stroke code is longer than four keys
    EXPECT_EQ(firstCandidate(WB_26, "gggg"), "王");
    EXPECT_EQ(firstCandidate(WB_26, "nihao"), "<refused>");

    // The mixed style also reads pinyin.
    std::string style = resourceDir() + "/build/default.yaml";
    ASSERT_TRUE(wenlora::testing::fileExists(style));
    ASSERT_TRUE(wenlora::testing::writeFile(style, "schema_list:\n  - schema: wubi_pinyin\n  - schema: wubi86\n"));
    EXPECT_EQ(firstCandidate(WB_26, "nihao"), "你好");
    EXPECT_EQ(firstCandidate(WB_26, "wqvb"), "你好");
}

TEST_F(EngineTest, StrokeDigitsWithWildcard) {
    Session s(engine(), U_STROKE);
    ASSERT_EQ(s.type("1"), 0);
    Result r;
    ASSERT_TRUE(s.result(0, r));
    EXPECT_EQ(r.text, "一");
    EXPECT_EQ(r.pinyin, "1");
    ASSERT_EQ(s.type("2"), 0);
    ASSERT_TRUE(s.result(0, r));
    EXPECT_EQ(r.text, "十");
    EXPECT_EQ(r.pinyin, "12");
    // "6" stands for any one stroke: "62" includes 十 (1 2).
    Session w(engine(), U_STROKE);
    ASSERT_EQ(w.type("62"), 0);
    bool hasTen = false;
    for (const Result& x : w.page(50)) hasTen |= x.text == "十";
    EXPECT_TRUE(hasTen);
    EXPECT_NE(w.type("a"), 0);  // letters never reach stroke input
    ASSERT_EQ(w.choose(0), 0);
    EXPECT_EQ(w.count(), 0);
}

}  // namespace
}  // namespace testing
}  // namespace zorath
