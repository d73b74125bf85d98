/*
 * Checks the key rules on bare key symbols and state bits, with no host or engine running. The
 * rules in key_rules are plain calls whose result depends on their arguments alone, so their tests
 * are tables and single checks. ShiftTapDetector keeps a pending tap between calls, so its tests
 * each make their own detector and feed it presses and releases in the order a keyboard would.
 */
#include "key_rules.h"

#include <fcitx-utils/keysym.h>
#include <gtest/gtest.h>

using key_rules::ShiftTapDetector;

// One of the Ctrl, Super, Hyper or Meta bits is enough to give the key away, and Shift beside Ctrl
// does not take it back. Alt, Shift and the lock keys stay with the module, alone or together.
TEST(KeyRules, ModifiersThatBelongToTheApplication) {
    struct Row {
        unsigned state;
        bool application;
    } rows[] = {
        {0, false},
        {FcitxKeyState_Shift, false},
        {FcitxKeyState_CapsLock, false},
        {FcitxKeyState_Alt, false},
        {FcitxKeyState_Shift | FcitxKeyState_Alt | FcitxKeyState_CapsLock, false},
        {FcitxKeyState_NumLock, false},  // Num Lock is not a modifier here
        {FcitxKeyState_Ctrl, true},
        {FcitxKeyState_Ctrl | FcitxKeyState_Shift, true},
        {FcitxKeyState_Super, true},
        {FcitxKeyState_Super2, true},
        {FcitxKeyState_Hyper, true},
        {FcitxKeyState_Meta, true},
    };
    for (const Row& r : rows) EXPECT_EQ(key_rules::belongsToApplication(r.state), r.application) << r.state;
}

TEST(KeyRules, FullWidthSymbols) {
    // Full-width characters on: keypad digits only.
    EXPECT_STREQ(key_rules::fullWidthSymbol(FcitxKey_KP_0, true, false), "０");
    EXPECT_STREQ(key_rules::fullWidthSymbol(FcitxKey_KP_5, true, true), "５");
    EXPECT_STREQ(key_rules::fullWidthSymbol(FcitxKey_KP_9, true, false), "９");
    // The full-width switch, the first flag, wins when both are on: slash gets no symbol here
    // although Chinese punctuation alone would make it "、". Null means the rule has no symbol for
    // the key.
    EXPECT_EQ(key_rules::fullWidthSymbol(FcitxKey_slash, true, true), nullptr);
    // Chinese punctuation on.
    EXPECT_STREQ(key_rules::fullWidthSymbol(FcitxKey_slash, false, true), "、");
    EXPECT_STREQ(key_rules::fullWidthSymbol(FcitxKey_bracketleft, false, true), "【");
    EXPECT_STREQ(key_rules::fullWidthSymbol(FcitxKey_bracketright, false, true), "】");
    EXPECT_STREQ(key_rules::fullWidthSymbol(FcitxKey_grave, false, true), "·");
    // The asterisk maps to its own plain character, which is still a symbol to type and differs
    // from null.
    EXPECT_STREQ(key_rules::fullWidthSymbol(FcitxKey_asterisk, false, true), "*");
    EXPECT_EQ(key_rules::fullWidthSymbol(FcitxKey_KP_5, false, true), nullptr);
    EXPECT_EQ(key_rules::fullWidthSymbol(FcitxKey_a, false, true), nullptr);
    // Neither switch.
    EXPECT_EQ(key_rules::fullWidthSymbol(FcitxKey_slash, false, false), nullptr);

    EXPECT_STREQ(key_rules::englishModeSymbol(FcitxKey_dollar, true), "＄");
    EXPECT_EQ(key_rules::englishModeSymbol(FcitxKey_dollar, false), nullptr);
    EXPECT_EQ(key_rules::englishModeSymbol(FcitxKey_a, true), nullptr);
}

TEST(KeyRules, UsageCountsCharactersNotBytes) {
    EXPECT_EQ(key_rules::countCharacters("你好"), 2);  // six bytes
    EXPECT_EQ(key_rules::countCharacters("a"), 1);
    EXPECT_EQ(key_rules::countCharacters("你a"), 2);    // four bytes: bytes / 3 would say 1
    EXPECT_EQ(key_rules::countCharacters("😀"), 1);      // four bytes, one character
    // Empty text counts as one, so the result does not drop to zero.
    EXPECT_EQ(key_rules::countCharacters(""), 1);
}

TEST(ShiftTap, LoneShiftToggles) {
    ShiftTapDetector d;
    d.press(FcitxKey_Shift_L);
    // The state of a release is the one from before the event, so it still carries the Shift bit.
    // The detector must not take that bit for another modifier.
    EXPECT_TRUE(d.release(FcitxKey_Shift_L, FcitxKeyState_Shift));
    // The tap is used up: a second release is not another tap.
    EXPECT_FALSE(d.release(FcitxKey_Shift_L, FcitxKeyState_Shift));
}

// A key pressed while Shift is down cancels the pending tap, and the next Shift press arms it
// afresh.
TEST(ShiftTap, ShiftWithAnotherKeyDoesNotToggle) {
    ShiftTapDetector d;
    d.press(FcitxKey_Shift_R);
    d.press(FcitxKey_A);
    EXPECT_FALSE(d.release(FcitxKey_Shift_R, FcitxKeyState_Shift));
    // The next lone tap works again.
    d.press(FcitxKey_Shift_R);
    EXPECT_TRUE(d.release(FcitxKey_Shift_R, FcitxKeyState_Shift));
}

TEST(ShiftTap, PauseBetweenDoesNotSpoilTheTap) {
    ShiftTapDetector d;
    d.press(FcitxKey_Shift_L);
    d.press(FcitxKey_Pause);  // our own wake-up key
    EXPECT_TRUE(d.release(FcitxKey_Shift_L, FcitxKeyState_Shift));
}

// The Ctrl bit in the release's state spoils the tap even though no Ctrl press was fed in. Shift
// is then pressed again, so that the second false result comes from reset dropping an armed tap.
TEST(ShiftTap, OtherModifierHeldOrForgotten) {
    ShiftTapDetector d;
    d.press(FcitxKey_Shift_L);
    EXPECT_FALSE(d.release(FcitxKey_Shift_L, FcitxKeyState_Shift | FcitxKeyState_Ctrl));
    d.press(FcitxKey_Shift_L);
    d.reset();
    EXPECT_FALSE(d.release(FcitxKey_Shift_L, FcitxKeyState_Shift));
}
