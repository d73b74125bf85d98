// Keys and the input window on the fake host with the fake engine.
#include <gtest/gtest.h>

#include "module_fixture.h"

using fake_fcitx::press;
using fake_fcitx::release;
using fake_fcitx::takeCommits;
using fake_fcitx::Status;
using fake_fcitx::type;

namespace {
using KeysTest = ModuleTest;
}

TEST_F(KeysTest, SpaceCommitsTheFirstCandidate) {
    ASSERT_TRUE(engineReady());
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
    EXPECT_EQ(press(FcitxKey_a, FcitxKeyState_Alt), IRV_DISPLAY_CANDWORDS);  // Alt composes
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

TEST_F(KeysTest, ShiftDuringCompositionCommitsTheLetters) {
    type("nihao");
    press(FcitxKey_Shift_L);
    EXPECT_EQ(takeCommits(), "nihao");
}

TEST_F(KeysTest, NothingFocusedCommitsNothing) {
    type("nihao");
    host().focused = false;
    EXPECT_EQ(press(FcitxKey_space), IRV_DISPLAY_CANDWORDS);
    EXPECT_TRUE(host().commits.empty());
}
