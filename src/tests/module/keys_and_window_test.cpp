// Keys and the input window on the fake host with the fake engine.
#include <gtest/gtest.h>

#include "module_fixture.h"

using fake_fcitx::press;
using fake_fcitx::pressTogether;
using fake_fcitx::release;
using fake_fcitx::takeCommits;
using fake_fcitx::Status;
using fake_fcitx::type;

namespace {
using KeysTest = ModuleTest;
}

TEST_F(KeysTest, SpaceCommitsTheFirstCandidate) {
    ASSERT_TRUE(engineReady(state()));
    type("nihao");
    EXPECT_EQ(takeCommits(), "");
    ASSERT_EQ(host().candidates.size(), 5u);  // the default page of five
    EXPECT_EQ(host().candidates[0].text, "w0");
    EXPECT_EQ(host().candidates[0].type, MSG_FIRSTCAND);
    EXPECT_EQ(host().candidates[1].type, MSG_OTHER);
    EXPECT_EQ(host().labels, "1234567890");
    EXPECT_EQ(host().pageSize, 10);
    EXPECT_EQ(host().layoutHint, CLH_Horizontal);
    EXPECT_FALSE(host().hasPrev);
    EXPECT_TRUE(host().hasNext);
    EXPECT_EQ(host().clientPreedit, "w0");
    EXPECT_EQ(host().clientCursor, 2);

    EXPECT_EQ(press(FcitxKey_space), IRV_DISPLAY_CANDWORDS);
    EXPECT_EQ(takeCommits(), "w0");
    EXPECT_TRUE(host().candidates.empty());
}

// Letters fcitx reads together are decoded once, after the last; a key that
// reads the page, read with them, chooses from the page of all the letters.
TEST_F(KeysTest, LettersReadTogetherBuildOneWindowThatTheNextKeyReads) {
    const std::vector<FcitxKeySym> letters = {FcitxKey_n, FcitxKey_i, FcitxKey_h, FcitxKey_a, FcitxKey_o};
    pressTogether(letters);
    EXPECT_EQ(host().compositionWindows, 1);
    ASSERT_EQ(host().candidates.size(), 5u);
    EXPECT_EQ(host().clientPreedit, "w0");
    press(FcitxKey_Escape);

    const struct {
        FcitxKeySym key;
        const char* commits;
        const char* firstCandidate;  // "" for an empty window
    } cases[] = {
        {FcitxKey_space, "w0", ""},
        {FcitxKey_2, "", "w0"},  // "w1" covers the front only
        {FcitxKey_Return, "nihao", ""},
        {FcitxKey_equal, "", "w5"},  // a page key turns to the next page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<FcitxKeySym> keys = letters;
        keys.push_back(c.key);
        pressTogether(keys);
        EXPECT_EQ(takeCommits(), c.commits);
        EXPECT_EQ(host().candidates.empty() ? "" : host().candidates[0].text, c.firstCandidate);
        press(FcitxKey_Escape);
    }
}

TEST_F(KeysTest, PartialSelectionThenTheRest) {
    type("nihao");
    press(FcitxKey_2);  // "w1" covers only "ni"
    EXPECT_EQ(takeCommits(), "");
    // The chosen word stays in front, the rest of the reading highlighted.
    ASSERT_GE(host().preeditTypes.size(), 2u);
    EXPECT_EQ(host().preeditTypes[0], MSG_OTHER);
    EXPECT_EQ(host().preeditTypes[1], MSG_HIGHLIGHT | MSG_CODE);
    EXPECT_EQ(host().preedit.substr(0, 2), "w1");
    EXPECT_EQ(host().clientPreedit, "w1w0");
    press(FcitxKey_space);
    EXPECT_EQ(takeCommits(), "w1w0");
}

TEST_F(KeysTest, PagingAndMouseChoice) {
    type("nihao");
    ASSERT_NE(host().paging, nullptr);
    host().paging(host().pagingArg, false);  // the host's next-page button
    ASSERT_EQ(host().candidates.size(), 5u);
    EXPECT_EQ(host().candidates[0].text, "w5");
    EXPECT_TRUE(host().hasPrev);
    // A click on the third candidate is the digit 3.
    FcitxCandidateWord word = host().candidates[2].word;
    EXPECT_EQ(word.callback(word.owner, &word), IRV_DISPLAY_CANDWORDS);
    EXPECT_EQ(takeCommits(), "w7");
}

TEST_F(KeysTest, ReturnCommitsTheLettersAndEscapeDrops) {
    type("nihao");
    press(FcitxKey_Return);
    EXPECT_EQ(takeCommits(), "nihao");
    type("nihao");
    press(FcitxKey_Escape);
    EXPECT_EQ(takeCommits(), "");
    EXPECT_EQ(press(FcitxKey_space), IRV_TO_PROCESS);  // nothing composed any more
}

TEST_F(KeysTest, ModifierFilter) {
    EXPECT_EQ(press(FcitxKey_a, FcitxKeyState_Ctrl), IRV_TO_PROCESS);
    EXPECT_EQ(press(FcitxKey_a, FcitxKeyState_Super), IRV_TO_PROCESS);
    EXPECT_TRUE(host().candidates.empty());
    EXPECT_NE(press(FcitxKey_a, FcitxKeyState_Alt), IRV_TO_PROCESS);  // Alt composes
    EXPECT_FALSE(host().candidates.empty());
    // An upper-case letter never starts a composition.
    press(FcitxKey_Escape);
    EXPECT_EQ(press(FcitxKey_A, FcitxKeyState_CapsLock), IRV_TO_PROCESS);
}

TEST_F(KeysTest, PauseWithoutQueuedTextGoesOn) {
    EXPECT_EQ(press(FcitxKey_Pause), IRV_TO_PROCESS);
    EXPECT_EQ(takeCommits(), "");
}

TEST_F(KeysTest, FullWidthSymbolsFollowTheHostSwitches) {
    fake_fcitx::addHostStatus("punc", true, "全角标点", "英文标点", true);
    Status& fullwidth = fake_fcitx::addHostStatus("fullwidth", false, "Full width Character",
                                                  "Full width Character", false);
    EXPECT_EQ(press(FcitxKey_slash), IRV_DISPLAY_CANDWORDS);
    EXPECT_EQ(takeCommits(), "、");
    EXPECT_EQ(press(FcitxKey_KP_5), IRV_TO_PROCESS);
    // The simple status's own state counts, not its (constant) text.
    fullwidth.on = true;
    press(FcitxKey_KP_5);
    EXPECT_EQ(takeCommits(), "５");
    EXPECT_EQ(press(FcitxKey_slash), IRV_TO_PROCESS);
}

TEST_F(KeysTest, LoneShiftSwitchesLanguageWhenTheHostLeavesItToUs) {
    Status& punc = fake_fcitx::addHostStatus("punc", true, "全角标点", "英文标点", true);
    host().switchKey = 18;  // the host's own Shift trigger is off
    press(FcitxKey_Shift_L);
    release(FcitxKey_Shift_L, FcitxKeyState_Shift);
    EXPECT_EQ(cfg().enzh(), 2);
    EXPECT_FALSE(punc.on);  // English punctuation with English
    EXPECT_EQ(fake_fcitx::findStatus("wenlora-enzh")->shortText, "英文");
    EXPECT_EQ(press(FcitxKey_a), IRV_TO_PROCESS);
    // Shift with another key in between is not a tap.
    press(FcitxKey_Shift_L);
    press(FcitxKey_A, FcitxKeyState_Shift);
    release(FcitxKey_Shift_L, FcitxKeyState_Shift);
    EXPECT_EQ(cfg().enzh(), 2);
    press(FcitxKey_Shift_R);
    release(FcitxKey_Shift_R, FcitxKeyState_Shift);
    EXPECT_EQ(cfg().enzh(), 1);
    EXPECT_TRUE(punc.on);
    EXPECT_NE(wenlora::testing::readFile(settingsFile()).find("enzh=1"), std::string::npos);
}

TEST_F(KeysTest, LoneShiftIsTheHostsByDefault) {
    press(FcitxKey_Shift_L);
    release(FcitxKey_Shift_L, FcitxKeyState_Shift);
    EXPECT_EQ(cfg().enzh(), 1);
}

// Only the release tells a lone Shift from Shift held for another key: the
// letters go (with the setting on) when Shift comes up with nothing typed
// in between, whoever switches the language.
TEST_F(KeysTest, ALoneShiftCommitsTheLettersAtItsRelease) {
    const struct {
        int exchangeHandle;
        int switchKey;
        const char* committed;
        int enzh;
    } cases[] = {
        {1, 2, "nihao", 1},
        {1, 18, "nihao", 2},
        {0, 2, "", 1},
        {0, 18, "", 2},
    };
    for (const auto& c : cases) {
        cfg().exchange_handle(c.exchangeHandle);
        host().switchKey = c.switchKey;
        type("nihao");
        press(FcitxKey_Shift_L);
        EXPECT_EQ(takeCommits(), "") << c.exchangeHandle << "/" << c.switchKey;
        EXPECT_FALSE(host().candidates.empty());
        release(FcitxKey_Shift_L, FcitxKeyState_Shift);
        EXPECT_EQ(takeCommits(), c.committed) << c.exchangeHandle << "/" << c.switchKey;
        EXPECT_EQ(cfg().enzh(), c.enzh) << c.exchangeHandle << "/" << c.switchKey;
        if (*c.committed) {
            EXPECT_TRUE(host().candidates.empty());
            EXPECT_EQ(host().clientPreedit, "");
        }
        press(FcitxKey_Escape);
        cfg().enzh(1);
    }
}

TEST_F(KeysTest, ShiftHeldForALetterOrAMarkCommitsNoLetters) {
    host().switchKey = 18;
    type("nihao");
    press(FcitxKey_Shift_L);
    press(FcitxKey_A, FcitxKeyState_Shift);  // joins the composition
    release(FcitxKey_A, FcitxKeyState_Shift);
    release(FcitxKey_Shift_L, FcitxKeyState_Shift);
    EXPECT_EQ(takeCommits(), "");
    EXPECT_EQ(cfg().enzh(), 1);
    EXPECT_FALSE(host().candidates.empty());

    press(FcitxKey_Shift_L);
    // The mark ends the composition and goes on to fcitx's punctuation.
    EXPECT_EQ(press(FcitxKey_question, FcitxKeyState_Shift), IRV_TO_PROCESS);
    EXPECT_EQ(takeCommits(), "w0");
    EXPECT_TRUE(host().candidates.empty());
    release(FcitxKey_Shift_L, FcitxKeyState_Shift);
    EXPECT_EQ(takeCommits(), "");
    EXPECT_EQ(cfg().enzh(), 1);
}

TEST_F(KeysTest, PunctuationEndsTheCompositionThenTypesItsMark) {
    fake_fcitx::addHostStatus("punc", true, "全角标点", "英文标点", true);
    type("nihao");
    // The module's own full-width mark follows the words.
    EXPECT_EQ(press(FcitxKey_slash), IRV_DISPLAY_CANDWORDS);
    ASSERT_EQ(host().commits.size(), 2u);
    EXPECT_EQ(host().commits[0], "w0");
    EXPECT_EQ(host().commits[1], "、");
    host().commits.clear();
    EXPECT_TRUE(host().candidates.empty());

    // fcitx's own marks: the key goes on with the window already gone, so
    // fcitx takes it for a mark, not for its candidates.
    type("nihao");
    EXPECT_EQ(press(FcitxKey_semicolon), IRV_TO_PROCESS);
    EXPECT_EQ(takeCommits(), "w0");
    EXPECT_TRUE(host().candidates.empty());
    EXPECT_EQ(host().clientPreedit, "");

    // A page key turns a page while it can.
    type("nihao");
    EXPECT_EQ(press(FcitxKey_period), IRV_DISPLAY_CANDWORDS);
    EXPECT_EQ(host().candidates.at(0).text, "w5");
    EXPECT_EQ(press(FcitxKey_comma), IRV_DISPLAY_CANDWORDS);
    EXPECT_EQ(host().candidates.at(0).text, "w0");
    EXPECT_EQ(press(FcitxKey_comma), IRV_TO_PROCESS);
    EXPECT_EQ(takeCommits(), "w0");
}

TEST_F(KeysTest, NothingFocusedCommitsNothing) {
    type("nihao");
    host().focused = false;
    EXPECT_EQ(press(FcitxKey_space), IRV_DISPLAY_CANDWORDS);
    EXPECT_TRUE(host().commits.empty());
}
