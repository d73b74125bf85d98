// Typing against the real engine: what the user types, what the window
// shows and what is committed, per input mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "norvishCfg.h"
#include "real_engine.h"
#include "session_support.h"
#include "startup_resources.h"
#include "zor_text.h"

using namespace wenlora::testing;

namespace {

// Keys as text; {NAME} stands for a named key.
std::vector<ZorKeySym> keysOf(const std::string& script) {
    static const struct {
        const char* name;
        ZorKeySym key;
    } kNamed[] = {
        {"L", ZorKey::Left},        {"R", ZorKey::Right},     {"UP", ZorKey::Up},   {"DN", ZorKey::Down},
        {"PU", ZorKey::Page_Up},    {"PD", ZorKey::Page_Down}, {"BS", ZorKey::BackSpace},
        {"DEL", ZorKey::Delete},    {"ESC", ZorKey::Escape},  {"KP0", ZorKey::KP_0}, {"KP2", ZorKey::KP_2},
        {"RET", ZorKey::Return},    {"KPADD", 0xffab},
    };
    std::vector<ZorKeySym> keys;
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            keys.push_back(static_cast<unsigned char>(script[i]));
            continue;
        }
        size_t end = script.find('}', i);
        std::string name = script.substr(i + 1, end - i - 1);
        for (const auto& n : kNamed) {
            if (name == n.name) keys.push_back(n.key);
        }
        i = end;
    }
    return keys;
}

class TypingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { real = new RealEngine(); }
    static void TearDownTestSuite() {
        delete real;
        real = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(0, real->loadResult());
        settings("");
    }
    void TearDown() override { sess.Reset(&e(), true); }

    Engine& e() { return real->engine(); }
    void settings(const std::string& ini) {
        writeFile(NorvishCfg::settingsPath(), ini);
        cfg.loadCfg(NorvishCfg::settingsPath());
        sess.Reset(&e(), true);
    }
    // Types the script as the module would; returns everything committed.
    std::string type(const std::string& script) {
        std::string committed;
        for (ZorKeySym key : keysOf(script)) {
            committed += pressKey(sess, e(), key);
            windowOf(sess);  // the module redraws after every key
        }
        return committed;
    }

    // Types the script as the module would; returns what the application
    // gets: the text committed and, in order, the printable keys that went on.
    std::string typeForApplication(const std::string& script) {
        std::string received;
        for (ZorKeySym key : keysOf(script)) {
            bool wentOn = false;
            received += pressKey(sess, e(), key, &wentOn);
            if (wentOn && key > ' ' && key < 0x7f) received += static_cast<char>(key);
            windowOf(sess);
        }
        return received;
    }

    // Presses the digit of `word` on the page on show.
    std::string choose(const std::string& word) {
        Window w = windowOf(sess);
        for (size_t i = 0; i < w.candidates.size(); ++i) {
            if (w.candidates[i] == word) return type(std::string(1, static_cast<char>('1' + i)));
        }
        ADD_FAILURE() << word << " is not on the page";
        return std::string();
    }

    static RealEngine* real;
    NorvishCfg cfg;
    ZorSession sess{&cfg};
};
RealEngine* TypingTest::real = nullptr;

struct Typed {
    const char* ini;
    const char* script;
    const char* committed;  // "*": something, whatever the engine ranks first
    const char* keys;
    const char* preedit;
    int cursor;  // -1: not checked
};

TEST_F(TypingTest, WhatIsTypedShowsAndCommits) {
    const char* kDouble = "[phonetic]\nphonetic_habit=2\ndouble_phonetic_plan=2\n";
    const char* kFive = "[common]\ninput_mode=2\n";
    const Typed cases[] = {
        // full pinyin
        {"", "nihao ", "你好", "", "", -1},
        {"", "nihao", "", "nihao", "ni'hao", 6},
        {"", "xian'an", "", "xian'an", "xian'an", 7},
        {"", "nihao1", "你好", "", "", -1},
        {"", "nihao0", "", "nihao", "ni'hao", -1},
        {"", "nihao{KP0}", "", "nihao", "ni'hao", -1},
        {"", "ni{KP2}", "*", "", "", -1},
        {"", "A", "", "", "", -1},
        {"", "niA", "", "nia", "", -1},
        {"[phonetic]\nfuzzy_syllables=1\n", "zongguo ", "中国", "", "", -1},
        // cursor and Backspace
        {"", "nihao{BS}", "", "niha", "ni'ha", 5},
        {"", "nhao{L}{L}{L}i", "", "nihao", "ni'hao", 2},
        {"", "nhao{L}{L}{L}i ", "你好", "", "", -1},
        {"", "nihao{L}{L}{L}{BS}", "", "nhao", "n'hao", 1},
        {"", "nihao{L}{L}{L}{L}{L}", "", "nihao", "ni'hao", 1},
        {"", "nihao{L}{L}{L}{L}{BS}{BS}", "", "ihao", "", 5},
        {"", "nihao{L}{L}{DEL}", "", "niho", "", -1},
        {"", "n{BS}", "", "", "", -1},
        // apostrophes
        {"", "'a", "", "a", "a", -1},
        {"", "a''b", "", "a'b", "a'b", -1},
        {"", "ab{L}'", "", "a'b", "", -1},
        {"", "a'{L}'", "", "a'", "", -1},
        // stroke mode
        {"", "u", "", "u", "u", -1},
        {"", "u3", "", "", "u'", 2},
        {"", "u'", "", "", "u'", 2},
        {"", "u3hs", "", "12", "u'hs", 4},
        {"", "u3{ESC}", "", "", "", -1},
        {"", "u3hs ", "*", "", "", -1},
        // double pinyin: ";" is the separator key, "'" is not
        {kDouble, "nihk", "", "nihk", "ni'hk", -1},
        {kDouble, "nihk ", "你好", "", "", -1},
        {kDouble, "nihk;o", "", "nihk'o", "ni'hk;o", -1},
        {kDouble, "ni'", "*", "", "", -1},  // not its separator: a mark that ends the word
        {kDouble, "'", "", "", "", -1},
        // five-stroke
        {kFive, "wqvb ", "你好", "", "", -1},
        {kFive, "ggll", "一", "", "", -1},
        {"[common]\ninput_mode=2\n[five_stroke]\nfive_stroke_habit_decklink=0\n", "ggll", "", "ggll", "ggll", 4},
        {kFive, "u'", "", "u", "u", -1},
        // a letter after a whole code commits it and begins the next
        {kFive, "trntg", "我", "g", "g", -1},
        {kFive, "trntgggga", "我王", "a", "a", -1},
        {"[common]\ninput_mode=2\n[five_stroke]\nfive_stroke_habit_decklink=0\n", "gglla", "一", "a", "a", -1},
    };
    for (const Typed& c : cases) {
        settings(c.ini);
        const std::string label = std::string(c.ini) + "typing \"" + c.script + "\"";
        std::string committed = type(c.script);
        if (std::string(c.committed) == "*") {
            EXPECT_FALSE(committed.empty()) << label;
        } else {
            EXPECT_EQ(c.committed, committed) << label;
        }
        EXPECT_EQ(c.keys, sess.Keys()) << label;
        Window w = windowOf(sess);
        if (*c.preedit) {
            EXPECT_EQ(c.preedit, w.preedit) << label;
        }
        if (c.cursor >= 0) {
            EXPECT_EQ(c.cursor, w.cursor) << label;
        }
        sess.Reset(&e(), true);
    }
}

// What comes first for everyday input: words chosen before, the text
// committed before, fuzzy pairs, unfinished syllables, initials and typos.
struct Ranked {
    const char* ini;
    const char* before;  // committed first: "keys>word" steps separated by "|"
    const char* keys;
    const char* first;   // the first candidate
    bool is;             // false: the first candidate is anything else
};

TEST_F(TypingTest, WhatComesFirst) {
    const char* kAllFuzzy = "[phonetic]\nfuzzy_syllables=111111111\n";
    const char* kRL = "[phonetic]\nfuzzy_syllables=000100000\n";
    const char* kNoCorrection = "[common]\ndisable_correct=true\n";
    const char* kNoContext = "[common]\ndisable_content=true\n";
    const Ranked cases[] = {
        // the latest choice for the same keys
        {"", "liang>两|liang>量", "liang", "量", true},
        {"", "liang>量|liang>两", "liang", "两", true},
        // an unfinished last syllable completes
        {"", "", "zhon", "中", true},
        {"", "", "zhongguo{BS}{BS}{BS}{BS}", "中", true},
        {"", "", "xion", "胸", true},
        // an exact reading keeps its place among fuzzy ones
        {kAllFuzzy, "", "huang", "黄", true},
        {"", "", "huang", "黄", true},
        {kAllFuzzy, "", "zhongguo", "中国", true},
        {kAllFuzzy, "", "zongguo", "中国", true},
        // r=l
        {kRL, "", "lenmin", "人民", true},
        {"", "", "lenmin", "人民", false},
        {kRL, "", "renmin", "人民", true},
        {kRL, "", "liliang", "力量", true},
        // typos and initials
        {"", "", "nihoa", "你好", true},
        {kNoCorrection, "", "nihoa", "你好", false},
        {"", "", "boai", "博爱", true},
        {"", "", "xx", "学习", true},
        {"", "", "wm", "我们", true},
        {"", "nihao>你好", "nh", "你好", true},
        // the text committed before
        {"", "wohaimei>我还没", "youchizaofan", "有吃早饭", true},
        {kNoContext, "wohaimei>我还没", "youchizaofan", "有吃早饭", false},
    };
    for (const Ranked& c : cases) {
        settings(c.ini);
        const std::string label = std::string(c.ini) + "[" + c.before + "] " + c.keys;
        std::string before = c.before;
        for (size_t at = 0; at < before.size();) {
            size_t bar = before.find('|', at);
            std::string step = before.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
            size_t arrow = step.find('>');
            type(step.substr(0, arrow));
            EXPECT_EQ(step.substr(arrow + 1), choose(step.substr(arrow + 1))) << label;
            at = bar == std::string::npos ? before.size() : bar + 1;
        }
        type(c.keys);
        Window w = windowOf(sess);
        ASSERT_FALSE(w.candidates.empty()) << label;
        if (c.is) {
            EXPECT_EQ(c.first, w.candidates[0]) << label;
        } else {
            EXPECT_NE(c.first, w.candidates[0]) << label;
        }
        sess.Reset(&e(), true);
        // What was learned goes with the case.
        ASSERT_EQ(0, e().UnloadResource(-1));
        ::unlink((real->userDir() + "/userdict.bin").c_str());
        ASSERT_EQ(0, e().LoadResource(StartupResources()));
    }
}

TEST_F(TypingTest, PartialChoiceShowsTheWordThenTheRestAndCommitsBothTogether) {
    type("nihao");
    EXPECT_EQ("", choose("你"));
    Window w = windowOf(sess);
    EXPECT_EQ("你hao", w.preedit);
    EXPECT_EQ(3, w.selStart);
    EXPECT_EQ(6, w.cursor);
    EXPECT_EQ("nihao", sess.Keys());
    EXPECT_EQ("你hao", sess.DisplayWords());

    type("{BS}");  // takes the choice back
    EXPECT_EQ("ni'hao", windowOf(sess).preedit);
    EXPECT_EQ("nihao", sess.Keys());

    EXPECT_EQ("", choose("你"));
    EXPECT_EQ("你好", choose("好"));
    EXPECT_EQ("", sess.Keys());
}

TEST_F(TypingTest, ALetterPastAFullBufferCommitsItAndBeginsTheNextComposition) {
    std::string sixty, twelve;
    for (int i = 0; i < 12; ++i) {
        sixty += "nihao";
        twelve += "你好";
    }
    EXPECT_EQ("", type(sixty));
    ASSERT_EQ(sixty, sess.Keys());
    EXPECT_EQ(twelve, type("n"));
    EXPECT_EQ("n", sess.Keys());
    EXPECT_EQ("你好你好", type("ihaonihao "));

    // With the cursor inside the keys the letter comes after them all the same.
    type(sixty + "{L}{L}");
    EXPECT_EQ(twelve, type("w"));
    EXPECT_EQ("w", sess.Keys());
    sess.Reset(&e(), true);

    // A separator adds no letter: a full buffer just refuses it.
    type(sixty);
    EXPECT_EQ("", type("'"));
    EXPECT_EQ(sixty, sess.Keys());
}

// A punctuation key during a composition: a page key with a page to turn to
// in its direction turns it; every other one (and a page key with none)
// commits what space would, then goes on to the application.
TEST_F(TypingTest, PunctuationEndsTheCompositionUnlessItTurnsAPage) {
    const char* kOff = "[shortcut]\npage_turning_shortcut=000\n";
    const char* kMinusEqualsOnly = "[shortcut]\npage_turning_shortcut=010\n";
    const char* kDouble = "[phonetic]\nphonetic_habit=2\ndouble_phonetic_plan=2\n";
    const char* kFiveOneByOne = "[common]\ninput_mode=2\n[five_stroke]\nfive_stroke_habit_decklink=0\n";
    const struct {
        const char* ini;
        const char* script;
        const char* received;  // by the application
        const char* keys;      // left composing
        int page;
    } cases[] = {
        {"", "nihao;", "你好;", "", 0},
        {"", "nihao/", "你好/", "", 0},
        {"", "nihao\\", "你好\\", "", 0},
        {"", "nihao`", "你好`", "", 0},
        {"", "nihao?", "你好?", "", 0},
        {"", "nihao:", "你好:", "", 0},
        {"", "nihao\"", "你好\"", "", 0},
        {"", "nihao{KPADD}", "你好", "", 0},
        // page keys with a page to turn to
        {"", "nihao.", "", "nihao", 1},
        {"", "nihao=", "", "nihao", 1},
        {"", "nihao]", "", "nihao", 1},
        {"", "nihao.,", "", "nihao", 0},
        {"", "nihao.-", "", "nihao", 0},
        {"", "nihao.[", "", "nihao", 0},
        // ... and with none
        {"", "nihao,", "你好,", "", 0},
        {"", "nihao-", "你好-", "", 0},
        {"", "nihao[", "你好[", "", 0},
        {"", "u.", "u.", "", 0},  // one page only
        // switched off
        {kOff, "nihao.", "你好.", "", 0},
        {kOff, "nihao=", "你好=", "", 0},
        {kOff, "nihao]", "你好]", "", 0},
        {kMinusEqualsOnly, "nihao.", "你好.", "", 0},
        {kMinusEqualsOnly, "nihao]", "你好]", "", 0},
        {kMinusEqualsOnly, "nihao=", "", "nihao", 1},
        // the page keys that are no marks never end it
        {"", "nihao{PU}", "", "nihao", 0},
        {kOff, "nihao{PD}", "", "nihao", 1},
        // separators stay separators
        {"", "xian'", "", "xian'", 0},
        {kDouble, "nihk;", "", "nihk'", 0},
        {kDouble, "nihk'", "你好'", "", 0},
        // an empty stroke mode is left and the mark typed
        {"", "u3,", ",", "", 0},
        {kFiveOneByOne, "wqvb;", "你好;", "", 0},
    };
    for (const auto& c : cases) {
        settings(c.ini);
        const std::string label = std::string(c.ini) + "typing \"" + c.script + "\"";
        EXPECT_EQ(c.received, typeForApplication(c.script)) << label;
        EXPECT_EQ(c.keys, sess.Keys()) << label;
        EXPECT_FALSE(sess.IsStroke()) << label;
        if (*c.keys) {
            EXPECT_EQ(c.page, windowOf(sess).pageNo) << label;
        }
        sess.Reset(&e(), true);
    }
}

TEST_F(TypingTest, PunctuationAfterAShortHighlightedWordConvertsTheRestToo) {
    type("nihao");
    const Window w = windowOf(sess);
    const auto ni = std::find(w.candidates.begin(), w.candidates.end(), "你");
    ASSERT_NE(ni, w.candidates.end());
    for (auto i = w.candidates.begin(); i != ni; ++i) type("{DN}");
    EXPECT_EQ("你好;", typeForApplication(";"));
    EXPECT_EQ("", sess.Keys());
}

TEST_F(TypingTest, PagingKeysAndArrows) {
    struct Paging {
        const char* ini;
        const char* script;
        int page;
        int highlighted;
        bool lastPage;
    } cases[] = {
        {"", "ni{PD}", 1, 0, false},
        {"", "ni{PD}{PU}", 0, 0, false},
        {"", "ni{PU}", 0, 0, false},
        {"", "ni.", 1, 0, false},
        {"", "ni..,", 1, 0, false},
        {"", "ni=", 1, 0, false},
        {"", "ni]", 1, 0, false},
        {"[shortcut]\npage_turning_shortcut=011\n", "ni=", 1, 0, false},
        {"", "ni{DN}{DN}", 0, 2, false},
        {"", "ni{DN}{DN}{DN}{DN}{DN}", 1, 0, false},
        {"", "ni{DN}{DN}{DN}{DN}{DN}{UP}", 0, 4, false},
        {"", "ni{UP}", 0, 0, false},
        // "u" has one short page: paging stays, the highlight wraps
        {"", "u{PD}", 0, 0, true},
        {"", "u{DN}{DN}", 0, 2, true},
        {"", "u{DN}{DN}{DN}", 0, 0, true},
    };
    for (const Paging& c : cases) {
        settings(c.ini);
        type(c.script);
        Window w = windowOf(sess);
        const std::string label = std::string(c.ini) + c.script;
        EXPECT_EQ(c.page, w.pageNo) << label;
        EXPECT_EQ(c.highlighted, w.highlighted) << label;
        EXPECT_EQ(c.lastPage, w.lastPage) << label;
        sess.Reset(&e(), true);
    }
}

TEST_F(TypingTest, PageSizeFollowsTheSettingWithinThreeToNine) {
    for (auto [setting, size] : {std::pair<const char*, size_t>{"3", 3}, {"9", 9}, {"12", 9}, {"1", 3}}) {
        settings(std::string("[common]\npreliminary_word_num=") + setting + "\n");
        type("ni");
        EXPECT_EQ(size, windowOf(sess).candidates.size()) << setting;
        sess.Reset(&e(), true);
    }
}

TEST_F(TypingTest, MixedFiveStrokeTypesOnPastACodeButNotPastAPinyinWord) {
    // The schema list the module keeps for the engine, mixed with pinyin first.
    const std::string build = real->userDir() + "/res/build";
    ASSERT_TRUE(makeDirs(build));
    ASSERT_TRUE(writeFile(build + "/default.yaml", "schema_list:\n  - schema: wubi_pinyin\n  - schema: wubi86\n"));
    settings("[common]\ninput_mode=2\n[five_stroke]\ninput_style=1\n");
    EXPECT_EQ("我", type("trntg"));
    EXPECT_EQ("g", sess.Keys());
    sess.Reset(&e(), true);
    EXPECT_EQ("", type("zhongguo"));
    EXPECT_EQ("zhongguo", sess.Keys());
    sess.Reset(&e(), true);
    ::unlink((build + "/default.yaml").c_str());
}

TEST_F(TypingTest, HighlightedCandidateIsWhatSpaceCommits) {
    type("ni{DN}");
    Window w = windowOf(sess);
    EXPECT_EQ(w.candidates.at(1), type(" "));
}

TEST_F(TypingTest, ReturnAndShiftCommitTheLettersWithoutSeparators) {
    type("xian'an");
    EXPECT_EQ("xianan", sess.DisplayWords());
}

// The phrases the settings program saved apply from the very next
// composition, with no reset of the input in between; a phrase may hold a
// character beyond the Basic Multilingual Plane.
TEST_F(TypingTest, SavedCustomPhrasesApplyToTheNextComposition) {
    const std::string phrases = real->userDir() + "/usercustom.bin";
    const struct {
        const char* file;
        const char* keys;
        const char* committed;
    } steps[] = {
        {"emq=1,恶魔\n", "emq ", "恶魔"},
        {"emq=1,笑脸\n", "emq ", "笑脸"},
        {"emq=1,笑脸\nemo=1,笑\U0001F600脸\n", "emo ", "笑\xF0\x9F\x98\x80脸"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.file);
        ASSERT_TRUE(writeFile(phrases, zor_text::Utf16LeFile(step.file)));
        ASSERT_TRUE(touchLater(phrases));
        EXPECT_EQ(type(step.keys), step.committed);
    }
    ::unlink(phrases.c_str());
    sess.Reset(&e(), true);
}

TEST_F(TypingTest, CompanionAssociationLeavesTheCompositionAlone) {
    // The composition decodes with correction on (the default) while the
    // association instance decodes plain full pinyin.
    type("nih");
    const Window before = windowOf(sess);
    std::vector<std::string> words;
    int count = 0;
    EXPECT_EQ(0, sess.WordAssociation(&e(), "你好", words, count));
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(static_cast<size_t>(count), words.size());
    EXPECT_EQ("nih", sess.Keys());
    EXPECT_EQ(before.preedit, windowOf(sess).preedit);
    EXPECT_EQ(before.candidates, windowOf(sess).candidates);
}

TEST_F(TypingTest, EngineUtilitiesForCompanions) {
    std::string pinyin, simple;
    EXPECT_EQ(0, e().WordToPinyin("你好", pinyin));
    EXPECT_FALSE(pinyin.empty());
    EXPECT_EQ(0, e().TradToSimple("們", simple));
    EXPECT_EQ("们", simple);
}

TEST(TypingLearningTest, CommittedWordsAreSavedByTheFifthCommitOrAtStop) {
    std::string userdict;
    {
        RealEngine real;
        ASSERT_EQ(0, real.loadResult());
        userdict = real.userDir() + "/userdict.bin";
        NorvishCfg cfg;
        cfg.loadCfg(NorvishCfg::settingsPath());
        ZorSession sess(&cfg);
        Engine& e = real.engine();
        for (ZorKeySym k : keysOf("nihao ")) {
            pressKey(sess, e, k);
            windowOf(sess);
        }
        EXPECT_FALSE(fileExists(userdict));
        sess.Destroy(&e);
        EXPECT_EQ(0, e.UnloadResource(-1));  // what the module does at stop
        EXPECT_TRUE(fileExists(userdict));
        EXPECT_FALSE(readFile(userdict).empty());
    }
}

}  // namespace

// Five-stroke: no key may leave a code without candidates, where every later
// key would vanish. A letter that would is refused and the code kept.
TEST_F(TypingTest, FiveStrokeNeverKeepsACodeWithoutCandidates) {
    settings("[common]\ninput_mode=2\n[five_stroke]\ninput_style=2\n");
    const std::string letters = "nihaoxyzqj";
    for (char k : letters) {
        type(std::string(1, k));
        const Window w = windowOf(sess);
        if (!sess.Keys().empty()) {
            EXPECT_FALSE(w.candidates.empty()) << "after " << k << ", keys " << sess.Keys();
        }
    }
    sess.Reset(&e(), true);

    // The issue's keys: space commits what the code offers, the comma goes
    // on to the application, the next letter begins a new code.
    EXPECT_FALSE(type("nihao ").empty());
    EXPECT_EQ("", sess.Keys());
    EXPECT_EQ("", type(","));
    EXPECT_EQ("", type("a"));
    EXPECT_EQ("a", sess.Keys());
    EXPECT_FALSE(windowOf(sess).candidates.empty());
}
