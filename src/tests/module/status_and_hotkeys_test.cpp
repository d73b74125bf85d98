// Status items, toggles, hotkeys and the host-call queue on the fake host.
#include <gtest/gtest.h>

#include <thread>

#include "host_call_queue.h"
#include "imehotkey.h"
#include "module_fixture.h"
#include "status_display.h"
#include "status_items.h"

using fake_fcitx::findStatus;
using fake_fcitx::press;
using fake_fcitx::takeCommits;
using fake_fcitx::type;
using wenlora::testing::readFile;

namespace {
using StatusTest = ModuleTest;
}  // namespace

TEST_F(StatusTest, ItemsShowOnlyOnceTheModuleWasUsed) {
    fake_fcitx::changeIM(true);  // switched to right after loading
    EXPECT_FALSE(findStatus("wenlora-enzh")->visible);
    // The key press is what counts as use: the same activation that left the items hidden before
    // it shows them after it.
    type("a");
    fake_fcitx::changeIM(true);
    EXPECT_TRUE(findStatus("wenlora-enzh")->visible);
    EXPECT_TRUE(findStatus("wenlora-statusbar")->visible);
    fake_fcitx::changeIM(false);
    EXPECT_FALSE(findStatus("wenlora-wupin")->visible);
}

TEST_F(StatusTest, TogglesWriteTheSettings) {
    // The checks follow one toggle through the live settings, the text the item shows and the file
    // on disk, so a toggle that changes only the memory fails here.
    fake_fcitx::Status* wupin = findStatus("wenlora-wupin");
    wupin->toggle(wupin->arg);
    EXPECT_EQ(cfg().input_mode(), 2);
    EXPECT_EQ(wupin->shortText, "五笔");
    EXPECT_NE(readFile(settingsFile()).find("input_mode=2"), std::string::npos);
    // Choosing a pinyin scheme while in five-stroke switches to pinyin.
    fake_fcitx::Status* shuangpin = findStatus("wenlora-shuangpin");
    // The wupin toggle above left input_mode at 2, so this single call has to change two settings:
    // phonetic_habit becomes 2 and input_mode goes back to 1.
    shuangpin->toggle(shuangpin->arg);
    EXPECT_EQ(cfg().phonetic_habit(), 2);
    EXPECT_EQ(cfg().input_mode(), 1);
    EXPECT_EQ(shuangpin->shortText, "双拼");
    fake_fcitx::Status* bar = findStatus("wenlora-statusbar");
    bar->toggle(bar->arg);
    EXPECT_EQ(cfg().status_bar_display(), 0);
    // The icon is asked for with a null argument, so the answer has to come from the module's own
    // state. The std::string makes the comparison one of text, not of pointers.
    EXPECT_EQ(bar->icon(nullptr), std::string("@wenlora-status-inactive"));
}

// fcitx saves its profile to disk whenever one of these statuses toggles:
// a reset (every focus change) redraws them without a toggle.
TEST_F(StatusTest, AResetRedrawsTheHostsStatusesWithoutTogglingThem) {
    // The last argument is the state the status starts in. One visible status starts on and the
    // other off, so a redraw that forces either state shows up in the checks below.
    fake_fcitx::Status& punc = fake_fcitx::addHostStatus("punc", true, "全角标点", "英文标点", true);
    fake_fcitx::Status& fullwidth =
        fake_fcitx::addHostStatus("fullwidth", false, "Full width Character", "Half width Character", false);
    fake_fcitx::Status& chttrans = fake_fcitx::addHostStatus("chttrans", true, "繁体中文", "简体中文", false);
    fake_fcitx::setVisible(chttrans, false);
    fake_fcitx::resetInput();
    for (fake_fcitx::Status* s : {&punc, &fullwidth}) {
        SCOPED_TRACE(s->name);
        // The counter is needed besides the on state: two toggles in a row would bring the state
        // back to where it was, yet each would count here.
        EXPECT_EQ(s->toggles, 0);
        EXPECT_EQ(s->redraws, 1);
    }
    EXPECT_TRUE(punc.on);
    EXPECT_FALSE(fullwidth.on);
    EXPECT_EQ(chttrans.redraws, 0) << "hidden: left alone";
}

TEST_F(StatusTest, PunctuationHotkeyInEnglishModeReturnsToChinese) {
    fake_fcitx::Status& punc = fake_fcitx::addHostStatus("punc", true, "全角标点", "英文标点", true);
    // Going to English through the item also switches the host's punctuation off. Both are
    // asserted, because the hotkey has nothing to bring back unless the test really starts from
    // English mode with punc off.
    findStatus("wenlora-enzh")->toggle(findStatus("wenlora-enzh")->arg);
    ASSERT_EQ(cfg().enzh(), 2);
    ASSERT_FALSE(punc.on);
    // One press undoes both: enzh goes from 2 to 1 and punc comes on again.
    EXPECT_EQ(press(FcitxKey_C, FcitxKeyState_Ctrl | FcitxKeyState_Shift), IRV_DO_NOTHING);
    EXPECT_EQ(cfg().enzh(), 1);
    EXPECT_TRUE(punc.on);
    // In Chinese mode it only flips the punctuation.
    press(FcitxKey_C, FcitxKeyState_Ctrl | FcitxKeyState_Shift);
    EXPECT_EQ(cfg().enzh(), 1);
    EXPECT_FALSE(punc.on);
}

namespace {
// The previous run ended in English mode.
class StartAfterEnglishTest : public ModuleTest {
protected:
    // This has to happen in the constructor: gtest calls SetUp after it, and SetUp writes
    // settings_ to the file before it creates the module. Setting it in a test body would come too
    // late for Create.
    StartAfterEnglishTest() { settings_ = "[common]\nenzh=2\n"; }
};
}  // namespace

TEST_F(StartAfterEnglishTest, FirstActivationBringsChinesePunctuationBackOnce) {
    // The file says enzh=2, but the module starts with 1. The punctuation, which the host keeps by
    // itself, is still off and has to be brought in line separately.
    EXPECT_EQ(cfg().enzh(), 1);
    fake_fcitx::Status& punc = fake_fcitx::addHostStatus("punc", true, "全角标点", "英文标点", false);
    // The punc status was added after Create, so the correction has to be made in FcitxRimeInit,
    // when the status can be found.
    FcitxRimeInit(record_);
    EXPECT_TRUE(punc.on);
    // The user's own choice afterwards stays.
    press(FcitxKey_C, FcitxKeyState_Ctrl | FcitxKeyState_Shift);
    // The hotkey has just switched punc off in Chinese mode. A second activation that repeated the
    // correction would override that choice.
    FcitxRimeInit(record_);
    EXPECT_FALSE(punc.on);
}

TEST_F(StatusTest, StartInChineseLeavesThePunctuationAsItWas) {
    fake_fcitx::Status& punc = fake_fcitx::addHostStatus("punc", true, "全角标点", "英文标点", false);
    // The counterpart of the test above: without an English mode left over from an earlier run,
    // the first activation has no reason to touch punc.
    FcitxRimeInit(record_);
    EXPECT_FALSE(punc.on);
}

TEST_F(StatusTest, HotkeysPassTheirKeyWhenTheHostStatusIsHidden) {
    fake_fcitx::Status& chttrans = fake_fcitx::addHostStatus("chttrans", true, "繁", "简", false);
    fake_fcitx::setVisible(chttrans, false);
    // With the status hidden there is nothing to toggle, so the combination goes on to be
    // processed instead of being swallowed. Once the status is visible, the same press is consumed
    // and switches it on.
    EXPECT_EQ(press(FcitxKey_M, FcitxKeyState_Ctrl | FcitxKeyState_Shift), IRV_TO_PROCESS);
    fake_fcitx::setVisible(chttrans, true);
    EXPECT_EQ(press(FcitxKey_M, FcitxKeyState_Ctrl | FcitxKeyState_Shift), IRV_DO_NOTHING);
    EXPECT_TRUE(chttrans.on);
    EXPECT_EQ(press(FcitxKey_N, FcitxKeyState_Ctrl | FcitxKeyState_Shift), IRV_TO_PROCESS);  // no fullwidth
}

TEST_F(StatusTest, HotkeysFollowTheSettingsWithOneFilterEach) {
    // The module is already running with its earlier hotkeys, so the rewritten file takes effect
    // only with a reset.
    writeSettings(
        "[shortcut]\n"
        "input_engine_value=Ctrl+Alt+Y\n"
        "chinese_english_punctuation_value=无\n"
        "simplified_traditional_enable=false\n"
        "full_half_angle_value=Alt+N\n");
    fake_fcitx::resetInput();
    // The second reset shows whether filters pile up: with one filter for each of the four hotkeys
    // the count stays at 4, while registering them anew each time would give more.
    fake_fcitx::resetInput();
    EXPECT_EQ(host().hotkeyFilters.size(), 4u);
    // Ctrl+Alt is stored back as Ctrl+Shift and registered so.
    EXPECT_NE(readFile(settingsFile()).find("input_engine_value=Ctrl+Shift+Y"), std::string::npos);
    EXPECT_EQ(fake_fcitx::hotkeyFilter("norvish_input_engine")->hotkey[0].sym, FcitxKey_Y);
    EXPECT_EQ(fake_fcitx::hotkeyFilter("norvish_input_engine")->hotkey[0].state,
              static_cast<unsigned>(FcitxKeyState_Ctrl | FcitxKeyState_Shift));
    // "无", a disabled row and a text without Ctrl and Shift match nothing.
    EXPECT_EQ(fake_fcitx::hotkeyFilter("norvish_chinese_english_punctuation")->hotkey[0].sym, FcitxKey_None);
    EXPECT_EQ(fake_fcitx::hotkeyFilter("norvish_simplified_traditional")->hotkey[0].sym, FcitxKey_None);
    EXPECT_EQ(fake_fcitx::hotkeyFilter("norvish_full_half")->hotkey[0].sym, FcitxKey_None);
    // The old combination no longer triggers, the new one does.
    EXPECT_EQ(press(FcitxKey_X, FcitxKeyState_Ctrl | FcitxKeyState_Shift), IRV_TO_PROCESS);
    EXPECT_EQ(press(FcitxKey_Y, FcitxKeyState_Ctrl | FcitxKeyState_Shift), IRV_DO_NOTHING);
    // The accepted key also ran its action: input_mode is 2, as after one toggle of the wupin
    // item.
    EXPECT_EQ(cfg().input_mode(), 2);
}

TEST(HotkeyParse, Names) {
    // A plus sign separates the parts but can also be the key itself, as in "Ctrl+Shift+++".
    // Modifiers without a key are refused. Ctrl+Alt keeps its Alt here, so the change to
    // Ctrl+Shift seen in the settings test is made outside this function.
    struct Row {
        const char* text;
        bool ok;
        FcitxKeySym sym;
        unsigned state;
    } rows[] = {
        {"Ctrl+Shift+X", true, FcitxKey_X, FcitxKeyState_Ctrl | FcitxKeyState_Shift},
        {"Ctrl+Shift+++", true, FcitxKey_plus, FcitxKeyState_Ctrl | FcitxKeyState_Shift},
        {" Ctrl + Alt + F12 ", true, FcitxKey_F12, FcitxKeyState_Ctrl | FcitxKeyState_Alt},
        {"Super+←", true, FcitxKey_Left, FcitxKeyState_Super},
        {"Ctrl+Shift+'", true, FcitxKey_apostrophe, FcitxKeyState_Ctrl | FcitxKeyState_Shift},
        {"Ctrl+Shift+\\", true, FcitxKey_backslash, FcitxKeyState_Ctrl | FcitxKeyState_Shift},
        {"Ctrl+A+B", true, FcitxKey_B, FcitxKeyState_Ctrl},  // the last key wins
        {"Ctrl+Shift+x", false, FcitxKey_None, 0},           // lower case is no key name
        {"Ctrl+Shift+无", false, FcitxKey_None, 0},
        {"Ctrl+Shift", false, FcitxKey_None, 0},
        {"Ctrl+Shift+F13", false, FcitxKey_None, 0},
        {"", false, FcitxKey_None, 0},
    };
    for (const Row& r : rows) {
        FcitxKeySym sym = FcitxKey_None;
        unsigned state = 0;
        EXPECT_EQ(CIMEHotKeyMgr::HotkeyParseKey(r.text, &sym, &state), r.ok) << r.text;
        // For a refused text only the result counts; what sym and state then hold is not checked.
        if (r.ok) {
            EXPECT_EQ(sym, r.sym) << r.text;
            EXPECT_EQ(state, r.state) << r.text;
        }
    }
}

TEST_F(StatusTest, CallsFromOtherThreadsRunOnTheHostTimer) {
    HostCallQueue& hostCalls = *state()->hostCalls;
    // The first two calls carry the same name and the third has none. Calls of one name replace
    // each other while they wait, and the last one posted is the one that runs.
    std::thread other([&hostCalls] {
        hostCalls.post("visibility", [](_FcitxRime* record) { setStatusItemsVisible(record, false); });
        hostCalls.post("visibility", [](_FcitxRime* record) { setStatusItemsVisible(record, true); });
        hostCalls.post([](_FcitxRime* record) { ToggleFcitxRimeInputEngineHotkey(record); });
    });
    // After the join all three posts are in the queue, and this thread alone plays the host.
    other.join();
    EXPECT_EQ(hostCalls.pending(), 2u);  // the two visibility calls were one
    // Posting must not run anything on the other thread, so nothing is visible until the timer
    // fires.
    EXPECT_FALSE(findStatus("wenlora-enzh")->visible);
    fake_fcitx::runTimers();
    EXPECT_EQ(hostCalls.pending(), 0u);
    EXPECT_TRUE(findStatus("wenlora-enzh")->visible);
    EXPECT_EQ(cfg().input_mode(), 2);
    EXPECT_EQ(host().timeouts.size(), 1u);  // the timer armed itself again
}
