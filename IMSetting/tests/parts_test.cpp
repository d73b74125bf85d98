// The small rules of the settings program, each as a table.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "appsearchline.h"
#include "digit_flags.h"
#include "login_argument.h"
#include "searchcontentwidget.h"

namespace {

// Positions count from zero and are compared with the text's length. Below it the digit is
// replaced, at it a digit is appended (also to empty text), and beyond it the text comes back
// unchanged rather than padded.
TEST(DigitFlags, SwitchesAreReplacedAppendedOrLeftAlone) {
    struct Case {
        const char* stored;
        int position;
        bool on;
        const char* written;
    } cases[] = {
        {"111", 1, false, "101"},                // "减号等号" off
        {"1", 1, false, "10"},                   // one past the end appends
        {"1", 2, false, "1"},                    // further out changes nothing
        {"000000000", 6, true, "000000100"},     // "an=ang" on
        {"", 0, true, "1"},
        {"000000000", 8, true, "000000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digit_flags::withFlag(c.stored, c.position, c.on), QString(c.written))
            << c.stored << " @" << c.position;
}

// A text shorter than expected reads as off for the missing digits, the same as a stored "0".
TEST(DigitFlags, ReadingPastTheEndIsOff) {
    EXPECT_TRUE(digit_flags::isOn("101", 0));
    EXPECT_FALSE(digit_flags::isOn("101", 1));
    EXPECT_FALSE(digit_flags::isOn("1", 2));
    EXPECT_FALSE(digit_flags::isOn("", 0));
}

// The text is split at "+". "Ctrl+Q" gives two parts and "Ctrl+Shift+Alt+Q" four, and both yield
// no letter.
TEST(DigitFlags, HotkeyLetterNeedsExactlyThreeParts) {
    EXPECT_EQ(digit_flags::hotkeyLetter("Ctrl+Shift+Q"), "Q");
    EXPECT_EQ(digit_flags::hotkeyLetter("Ctrl+Q"), "");
    EXPECT_EQ(digit_flags::hotkeyLetter("Ctrl+Shift+Alt+Q"), "");
    EXPECT_EQ(digit_flags::hotkeyLetter("Ctrl++"), "");  // three parts, the last empty
}

// The count has to be exactly two, and the argument is compared by its first five letters with
// case kept. "loginxyz" passes, "LOGIN" does not, and a second "login" spoils the first.
TEST(LoginArgument, OnlyOneArgumentStartingWithLogin) {
    struct Case {
        // Has no null entry at the end, unlike the argv of main(), so asksForLogin() must go by
        // the count it is given.
        std::vector<const char*> argv;
        bool login;
    } cases[] = {
        {{"wenlora-setting"}, false},
        {{"wenlora-setting", "login"}, true},
        {{"wenlora-setting", "loginxyz"}, true},
        {{"wenlora-setting", "login-now"}, true},
        {{"wenlora-setting", "logi"}, false},
        {{"wenlora-setting", "LOGIN"}, false},
        {{"wenlora-setting", "login", "login"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asksForLogin(static_cast<int>(c.argv.size()), c.argv.data()), c.login)
            << (c.argv.size() > 1 ? c.argv[1] : "(none)");
}

// Letters match in either case, and the page pointer may be null. A page whose name matches adds a
// row of its own but does not bring in its texts: 默认设置 is listed because it contains 设置 itself.
TEST(SettingSearch, MatchesPageNamesAndTextsInIndexOrder) {
    SearchContentWidget results;
    QString firstPage;
    EXPECT_EQ(results.search("z", &firstPage), QStringList{"拼音设置-->z=zh"});
    EXPECT_EQ(firstPage, "拼音设置");
    EXPECT_EQ(results.search("Z", nullptr), QStringList{"拼音设置-->z=zh"});
    EXPECT_EQ(results.search("设置", &firstPage),
              (QStringList{"五笔设置", "基本设置", "基本设置-->默认设置", "快捷键设置", "拼音设置", "词库设置"}));
    EXPECT_EQ(firstPage, "五笔设置");
    EXPECT_EQ(results.search("特殊", &firstPage),
              (QStringList{"五笔设置-->特殊习惯", "拼音设置-->特殊习惯"}));
    EXPECT_EQ(firstPage, "五笔设置");
    // The page still holds 五笔设置 from the search before, so the last check shows that a search
    // without a match empties it.
    for (const char* elsewhere : {"语种选择", "点击登录", "语音设置"})
        EXPECT_TRUE(results.search(elsewhere, &firstPage).isEmpty()) << elsewhere;
    EXPECT_TRUE(firstPage.isEmpty());
}

TEST(SettingSearch, NoMatchKeepsOldRowsThenSaysSo) {
    SearchContentWidget results;
    // itemClicked is overloaded, so the variant that takes the text has to be picked by its type.
    QSignalSpy chosen(&results, QOverload<const QString&>::of(&SearchContentWidget::itemClicked));
    results.startSearch("全拼");
    EXPECT_EQ(results.shownRows(), QStringList{"拼音设置-->全拼"});
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "拼音设置");

    // The old rows are checked before the event loop runs again. The message replaces them some
    // time later, within the 3 seconds allowed, and no page is announced for it.
    results.startSearch("全拼x");
    EXPECT_EQ(results.shownRows(), QStringList{"拼音设置-->全拼"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return results.shownRows() == QStringList{"没有找到匹配项"}; }, 3000));
    EXPECT_EQ(chosen.size(), 1);

    results.notifyClose();
    EXPECT_TRUE(results.isHidden());
    EXPECT_TRUE(results.shownRows().isEmpty());
}

// The test connects textChanged to notify() itself, and the clear button is expected to appear and
// vanish with the text. The line is not shown here, so the checks use isHidden().
TEST(SettingSearch, ClearingTheLineEndsTheSearch) {
    AppSearchLine line;
    QSignalSpy closed(&line, &AppSearchLine::close);
    QObject::connect(&line, &QLineEdit::textChanged, &line, &AppSearchLine::notify);
    line.setText("abc");
    EXPECT_FALSE(line.clearButton()->isHidden());
    line.clearButton()->click();
    EXPECT_TRUE(line.text().isEmpty());
    EXPECT_TRUE(line.clearButton()->isHidden());
    // The button's own clearing ends it once; the emptied text a second time.
    EXPECT_GE(closed.size(), 1);
    EXPECT_EQ(line.placeholderText(), "搜索设置项");
}

}  // namespace
