// The typing session against the fake engine: what reaches the engine
// (parameters, keys, edit positions, learning) and the failures only a fake
// can provoke.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fake_zorath.h"
#include "norvishCfg.h"
#include "session_support.h"
#include "temp_home.h"

using namespace wenlora::testing;

namespace {

// TearDown must destroy the session's engine instance before the library is unloaded. `cfg` is
// declared before `sess`, which is given a pointer to it, and so outlives it.
class SessionFakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeZor_Reset();
        ASSERT_EQ(0, e.LoadLibrary(FAKE_ZORATH_PATH));
        ASSERT_EQ(0, e.Init(home.home()));
        settings("");
    }
    void TearDown() override {
        sess.Destroy(&e);
        e.UnloadLibrary();
    }
    // Settings take effect through Reset: the instance is configured anew on the next key. The
    // journal is cleared last, so a test that then types sees the parameters of that instance and
    // nothing older.
    void settings(const std::string& ini) {
        const std::string path = NorvishCfg::settingsPath();
        writeFile(path, ini);
        cfg.loadCfg(path);
        sess.Reset(&e, true);
        FakeZor_ClearJournal();
    }

    TempHome home;
    Engine e;
    NorvishCfg cfg;
    ZorSession sess{&cfg};
};

// Each list holds all parameters sent for one key, so an extra one fails too. Switching correction
// off lowers par_param_method by 131072 (196873 to 65801). The fuzzy value is left out under
// input_mode=2, though fuzzy_syllables=1 is set there as well.
TEST_F(SessionFakeTest, InstanceIsConfiguredFromTheSettings) {
    struct Case {
        const char* ini;
        std::vector<std::string> params;
    } cases[] = {
        {"", {"SetParam par_param_method=196873"}},
        {"[common]\ndisable_correct=true\n", {"SetParam par_param_method=65801"}},
        {"[phonetic]\nphonetic_habit=2\ndouble_phonetic_plan=3\n",
         {"SetParam par_param_method=196888", "SetParam par_param_submethod=3"}},
        {"[phonetic]\nfuzzy_syllables=1\n", {"SetParam par_param_method=196873", "SetParam ipt_param_fuzzypy=3"}},
        {"[common]\ninput_mode=2\n[phonetic]\nfuzzy_syllables=1\n", {"SetParam par_param_method=65796"}},
    };
    for (const Case& c : cases) {
        settings(c.ini);
        typeKeys(sess, e, "a");
        EXPECT_EQ(c.params, FakeZorJournalLines("SetParam")) << c.ini;
    }
}

// The fake offers 23 candidates, enough to fill the page, so its length is the size in force: 20
// becomes 9, 1 and 0 become 3, and 7 passes unchanged.
TEST_F(SessionFakeTest, PageSizeOutsideThreeToNineIsClamped) {
    for (auto [setting, size] : {std::pair<int, size_t>{20, 9}, {1, 3}, {0, 3}, {7, 7}}) {
        settings("[common]\npreliminary_word_num=" + std::to_string(setting) + "\n");
        typeKeys(sess, e, "ab");
        EXPECT_EQ(size, windowOf(sess).candidates.size()) << setting;
    }
}

TEST_F(SessionFakeTest, StrokeModeSendsStrokeDigits) {
    typeKeys(sess, e, "u");
    EXPECT_EQ("笔画模式", windowOf(sess).candidates.at(2));
    // The stroke mode entry is the third candidate, index 2, so "3" picks it: no text is committed
    // and the engine is switched to method 2.
    EXPECT_EQ("", pressKey(sess, e, '3'));
    EXPECT_TRUE(sess.IsStroke());
    Window w = windowOf(sess);
    EXPECT_EQ("u'", w.preedit);
    EXPECT_TRUE(w.candidates.empty());
    EXPECT_EQ((std::vector<std::string>{"SetParam par_param_method=196873", "SetParam par_param_method=2"}),
              FakeZorJournalLines("SetParam"));
    FakeZor_ClearJournal();
    // The engine gets "h" as 1 and "s" as 2, and Keys() returns these digits, while the preedit
    // keeps the letters typed. "a" leaves no trace in either.
    typeKeys(sess, e, "hsa");  // "a" has no stroke
    EXPECT_EQ((std::vector<std::string>{"ProcessKeys key pos=0 label=1 xy=-1,-1",
                                        "ProcessKeys key pos=0 label=2 xy=-1,-1"}),
              FakeZorJournalLines("ProcessKeys"));
    EXPECT_EQ("u'hs", windowOf(sess).preedit);
    EXPECT_EQ("12", sess.Keys());
}

TEST_F(SessionFakeTest, KeyTypedLeftOfTheCursorIsAnEditAtThatPosition) {
    typeKeys(sess, e, "abc");
    // One step left of the end of "abc" is position 2, so "d" goes between "b" and "c" and the
    // cursor lands after it, at 3.
    sess.ProcessKey(&e, ZorKey::Left);
    FakeZor_ClearJournal();
    typeKeys(sess, e, "d");
    EXPECT_EQ(std::vector<std::string>{"ProcessKeys edit pos=2 label=d xy=-1,-1"}, FakeZorJournalLines("ProcessKeys"));
    EXPECT_EQ("abdc", sess.Keys());
    Window w = windowOf(sess);
    EXPECT_EQ("abdc", w.preedit);
    EXPECT_EQ(3, w.cursor);
}

TEST_F(SessionFakeTest, PartialChoiceThenCommitLearnsOneWordWithTheLastContext) {
    typeKeys(sess, e, "nihao");
    // The result is not needed: building the window fetches the candidates from which the digit
    // then picks.
    windowOf(sess);
    EXPECT_EQ("", pressKey(sess, e, '2'));  // "w1" covers "ni" only
    Window w = windowOf(sess);
    EXPECT_EQ("w1hao", w.preedit);
    EXPECT_EQ(2, w.selStart);
    EXPECT_EQ("w1w0", w.preview);

    // Backspace takes the choice back and keeps the keys.
    FakeZor_ClearJournal();
    sess.ProcessKey(&e, ZorKey::BackSpace);
    EXPECT_EQ((std::vector<std::string>{"Control 8 pos=-1"}), FakeZorJournalLines("Control 8"));
    EXPECT_EQ((std::vector<std::string>{"ProcessKeys edit pos=0 label=BS xy=-1,-1"}), FakeZorJournalLines("ProcessKeys"));
    EXPECT_EQ("nihao", windowOf(sess).preedit);

    EXPECT_EQ("", pressKey(sess, e, '2'));
    windowOf(sess);
    FakeZor_ClearJournal();
    // Two choices, "w1" for "ni" and "w0" for "hao", give one learned word for the whole "nihao",
    // not one for each part.
    EXPECT_EQ("w1w0", pressKey(sess, e, ' '));
    EXPECT_EQ(std::vector<std::string>{"ResModify user nihao wordtype=1 ctx=100 op=0"},
              FakeZorJournalLines("ResModify"));
    EXPECT_EQ("", sess.Keys());

    // The next composition is told what came before it.
    FakeZor_ClearJournal();
    typeKeys(sess, e, "a");
    EXPECT_EQ(std::vector<std::string>{"Control 7 pos=0 len=2 text=w0"}, FakeZorJournalLines("Control 7"));
}

// The commit's text goes first; its words are learned after it, and at the
// latest before the next key reaches the engine.
TEST_F(SessionFakeTest, ACommitsWordsAreLearnedAfterItAndBeforeTheNextKey) {
    typeKeys(sess, e, "nihao");
    windowOf(sess);
    FakeZor_ClearJournal();
    ASSERT_EQ(ZorSession::ZOR_COMMIT_RESULT, sess.ProcessKey(&e, ' '));
    std::string text;
    ASSERT_TRUE(sess.GetCommit(&e, ' ', text));
    EXPECT_EQ("w0", text);
    EXPECT_TRUE(FakeZorJournalLines("ResModify").empty());
    sess.LearnChosen(&e);
    sess.LearnChosen(&e);  // once only
    EXPECT_EQ(std::vector<std::string>{"ResModify user nihao wordtype=1 ctx=100 op=0"},
              FakeZorJournalLines("ResModify"));

    typeKeys(sess, e, "nihao");
    windowOf(sess);
    ASSERT_EQ(ZorSession::ZOR_COMMIT_RESULT, sess.ProcessKey(&e, ' '));
    ASSERT_TRUE(sess.GetCommit(&e, ' ', text));
    // LearnChosen is left out this time. The word must then be the first engine call of the next
    // key, ahead of the new composition's own; the empty prefix below returns the whole journal in
    // call order.
    FakeZor_ClearJournal();
    typeKeys(sess, e, "a");
    const std::vector<std::string> calls = FakeZorJournalLines("");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("ResModify user nihao wordtype=1 ctx=100 op=0", calls[0]);
    EXPECT_EQ(1u, FakeZorJournalLines("ResModify").size());
}

TEST_F(SessionFakeTest, PunctuationConvertsEveryKeyBeforeItGoesOn) {
    typeKeys(sess, e, "nihao");
    windowOf(sess);
    sess.ProcessKey(&e, ZorKey::Down);  // "w1", which covers "ni" only
    windowOf(sess);
    FakeZor_ClearJournal();
    bool wentOn = false;
    // Takes the highlighted "w1" for "ni", then converts the remaining "hao" with the first
    // candidate, so no key is lost. `wentOn` tells that the semicolon itself was passed on.
    EXPECT_EQ("w1w0", pressKey(sess, e, ';', &wentOn));
    EXPECT_TRUE(wentOn);
    EXPECT_EQ("", sess.Keys());
    EXPECT_EQ(std::vector<std::string>{"ResModify user nihao wordtype=1 ctx=100 op=0"},
              FakeZorJournalLines("ResModify"));

    // An engine with nothing to offer: the letters go as typed.
    typeKeys(sess, e, "nihao");
    windowOf(sess);
    FakeZor_Fail("Zor_GetResult", 3);
    EXPECT_EQ("nihao", pressKey(sess, e, ';', &wentOn));
    EXPECT_TRUE(wentOn);
    EXPECT_EQ("", sess.Keys());
}

TEST_F(SessionFakeTest, AssociationForACompanionKeepsTheComposition) {
    typeKeys(sess, e, "ni");
    std::vector<std::string> words;
    int count = 0;
    EXPECT_EQ(0, sess.WordAssociation(&e, "好", words, count));
    EXPECT_EQ((std::vector<std::string>{"好-a", "好-b"}), words);
    EXPECT_EQ("ni", sess.Keys());
    EXPECT_EQ("ni", windowOf(sess).preedit);
}

TEST_F(SessionFakeTest, EngineFailureWhileBuildingTheWindowIsReported) {
    typeKeys(sess, e, "ni");
    FakeZor_Fail("Zor_GetResult", 3);
    // A failed fetch hides the window but keeps the keys, so the window is back as soon as the
    // engine answers.
    EXPECT_FALSE(windowOf(sess).shown);
    FakeZor_Fail("Zor_GetResult", 0);
    EXPECT_TRUE(windowOf(sess).shown);
}

TEST_F(SessionFakeTest, WithoutAnInstanceKeysPassThroughAndNothingCrashes) {
    // This takes effect although SetUp has already reset the session, because the instance is
    // created with the first key and not by Reset. Keys the session handles itself, such as
    // backspace and digits, are then handed back too.
    FakeZor_Fail("Zor_CreateInst", 5);
    for (ZorKeySym key : {ZorKeySym('n'), ZorKeySym('A'), ZorKeySym(' '), ZorKey::BackSpace, ZorKeySym('1')}) {
        EXPECT_EQ(ZorSession::ZOR_TO_PROCESS, sess.ProcessKey(&e, key));
    }
    EXPECT_FALSE(windowOf(sess).shown);
    std::string text;
    EXPECT_FALSE(sess.GetCommit(&e, ' ', text));
    EXPECT_EQ("", sess.DisplayWords());
    EXPECT_TRUE(sess.Reset(&e, true));

    Engine unloaded;
    EXPECT_EQ(ZorSession::ZOR_TO_PROCESS, sess.ProcessKey(&unloaded, 'n'));
    EXPECT_EQ(ZorSession::ZOR_TO_PROCESS, sess.ProcessKey(nullptr, 'n'));
    EXPECT_TRUE(sess.Reset(nullptr, false));
}

TEST_F(SessionFakeTest, EngineReleasedUnderTheSessionEndsTheCompositionSafely) {
    typeKeys(sess, e, "ni");
    EXPECT_EQ(0, e.Release());
    EXPECT_FALSE(windowOf(sess).shown);
    // The instance went with the engine. What this key returns is left open; the call has to come
    // back, and Destroy must still succeed.
    sess.ProcessKey(&e, 'a');
    EXPECT_TRUE(sess.Destroy(&e));
}

}  // namespace

namespace {

// The fcitx thread types while a companion thread asks the engine for
// pinyin, associations and category dictionaries: both finish, in any
// interleaving, and the composition stays the user's.
TEST_F(SessionFakeTest, CompanionCallsRunBesideTyping) {
    const std::string dict = home.home() + "/cat.bin";
    writeFile(dict, "category words");
    // Nothing is checked on this thread; the typing thread's preedit and the end state tell
    // whether it interfered. Each round unloads the dictionary it loaded, so none may be left.
    std::thread companion([&] {
        for (int i = 0; i < 200; ++i) {
            std::string pinyin;
            std::vector<std::string> words;
            int count = 0;
            e.WordToPinyin("你好", pinyin);
            sess.WordAssociation(&e, "好", words, count);
            e.LoadResource({{dict, dict, RESID_CLASS_DICT}});
            e.UnloadThesaurusResource(dict);
        }
    });
    for (int i = 0; i < 200; ++i) {
        typeKeys(sess, e, "ni");
        EXPECT_EQ("ni", windowOf(sess).preedit);
        pressKey(sess, e, ' ');
    }
    // Joined before the list is read, and before `dict`, which the thread uses by reference, goes
    // out of scope.
    companion.join();
    EXPECT_TRUE(e.LoadedResources().empty());
}

}  // namespace
