// The window's frame: the page menu, the search, the start-up arrangement,
// dragging and the theme.
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "appbuttonlabel.h"
#include "searchcontentwidget.h"
#include "setting_window_fixture.h"
#include "wtk/theme.h"

namespace {

TEST_F(SettingWindowTest, StartsOnTheBasicPageWithFivePagesInTheMenu) {
    MainWindow& w = window();
    EXPECT_EQ(w.currentPage(), MainWindow::BasicPage);
    EXPECT_EQ(w.size(), QSize(666, 462));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // The menu has seven labels, label_3 to label_9. Hiding label_6 and label_9 leaves the five of
    // the test's name.
    for (const char* hidden : {"label_6", "label_9", "treeWidget", "checkBox_15", "comboBox_3", "checkBox_22",
                               "label_10", "label_14", "checkBox_27", "label_39", "label_40"})
        EXPECT_TRUE(find<QWidget>(hidden)->isHidden()) << hidden;
    // isHidden() tells whether a widget itself was hidden, so it works in a window that was never
    // shown. isVisible() would be false for all of these.
    for (const char* shown : {"label_3", "label_4", "label_5", "label_7", "label_8", "comboBox_4"})
        EXPECT_FALSE(find<QWidget>(shown)->isHidden()) << shown;
    EXPECT_EQ(find<QWidget>("label_7")->pos(), QPoint(0, 220));
    EXPECT_EQ(find<QWidget>("label_8")->pos(), QPoint(0, 260));
    EXPECT_EQ(find<QWidget>("radioButton_11")->pos(), QPoint(120, 90));
    EXPECT_EQ(find<QWidget>("pushButton")->geometry(), QRect(20, 245, 141, 25));
    EXPECT_EQ(find<QWidget>("comboBox")->pos(), QPoint(20, 50));
    EXPECT_EQ(find<QLabel>("label_37")->text(), "账  号  名");
    EXPECT_EQ(find<QAbstractButton>("checkBox_15")->text(), "独占模式 ");
}

// Choosing a page through the menu also sets the reset button: off for the dictionary page, on for
// the pinyin page. The colour #339dff marks the label of the current page, so it must be absent
// from label_3.
TEST_F(SettingWindowTest, MenuSwitchesPagesAndGatesThePageReset) {
    window();
    auto* reset = find<QPushButton>("pushButton_4");
    auto* current = find<AppButtonLabel>("label_4");
    pressMenu(MainWindow::DictionaryPage);
    EXPECT_EQ(window().currentPage(), MainWindow::DictionaryPage);
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_TRUE(current->styleSheet().contains("#339dff"));
    EXPECT_FALSE(find<AppButtonLabel>("label_3")->styleSheet().contains("#339dff"));
    pressMenu(MainWindow::PinyinPage);
    EXPECT_EQ(window().currentPage(), MainWindow::PinyinPage);
    EXPECT_TRUE(reset->isEnabled());
}

TEST_F(SettingWindowTest, ClickOnAMenuIconChoosesItsPage) {
    MainWindow& w = window();
    w.show();
    // The click below goes through the native window, which has to be on screen first. pressMenu()
    // needs no shown window, as it sends its event straight to the label.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    waitForReporter();
    QWidget* icon = find<AppButtonLabel>("label_5")->iconButton();
    // The click is given in window coordinates, and Qt finds the widget under that point. This
    // also tests that nothing covers the icon.
    const QPoint centre = icon->mapTo(&w, icon->rect().center());
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(w.currentPage(), MainWindow::HotkeyPage);
}

TEST_F(SettingWindowTest, SearchShowsThePageOfTheFirstMatch) {
    window();
    auto* line = find<QLineEdit>("lineEdit");
    auto* results = find<SearchContentWidget>("treeWidget");
    pressMenu(MainWindow::DictionaryPage);
    // Makes sure the button is off before the search. The pinyin and hotkey pages would have left
    // it in a state that proves nothing later.
    ASSERT_FALSE(find<QPushButton>("pushButton_4")->isEnabled());

    // Typed as an input method commits it.
    QInputMethodEvent typed;
    // An input method delivers finished text in one event with no key presses, so a search tied to
    // key events would miss it.
    typed.setCommitString("特殊");
    QCoreApplication::sendEvent(line, &typed);
    // Two rows match, and the first belongs to 五笔设置, so that page is shown without a click.
    EXPECT_EQ(window().currentPage(), MainWindow::FiveStrokePage);
    EXPECT_FALSE(results->isHidden());
    EXPECT_EQ(results->shownRows(), (QStringList{"五笔设置-->特殊习惯", "拼音设置-->特殊习惯"}));
    // A switch by the search leaves the reset button as it was.
    EXPECT_FALSE(find<QPushButton>("pushButton_4")->isEnabled());

    // A chosen row shows its page; the list stays open.
    results->doneCompletion(results->topLevelItem(1), 0);
    EXPECT_EQ(window().currentPage(), MainWindow::PinyinPage);
    EXPECT_FALSE(results->isHidden());

    // Ending the search hides the list but does not go back to the page from before it.
    line->clear();
    EXPECT_TRUE(results->isHidden());
    EXPECT_EQ(window().currentPage(), MainWindow::PinyinPage);
}

// The part before "-->" chooses the page. The row for an unsuccessful search names no page, so the
// current one stays.
TEST_F(SettingWindowTest, SearchResultNamesAPageOrNothing) {
    MainWindow& w = window();
    w.searchItemClicked("用户账号-->点击登录");  // hidden in the menu, still a page
    EXPECT_EQ(w.currentPage(), MainWindow::AccountPage);
    w.searchItemClicked("没有找到匹配项");
    EXPECT_EQ(w.currentPage(), MainWindow::AccountPage);
    w.searchItemClicked("快捷键设置-->逗号句号");
    EXPECT_EQ(w.currentPage(), MainWindow::HotkeyPage);
}

TEST_F(SettingWindowTest, OnlyTheLeftButtonDragsTheWindow) {
    MainWindow& w = window();
    w.move(100, 100);
    const QPoint start = w.pos();
    QMouseEvent rightPress(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(start + QPoint(5, 5)), Qt::RightButton,
                           Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &rightPress);
    // Used twice: after the right press it must do nothing, after the left press it must move the
    // window. It names the right button as held both times, so the drag has to follow the
    // remembered press and not the buttons in the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 25), QPointF(start + QPoint(25, 25)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
    EXPECT_EQ(w.pos(), start);

    QMouseEvent leftPress(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(start + QPoint(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &leftPress);
    QCoreApplication::sendEvent(&w, &move);
    // The pointer went from (5, 5) to (25, 25), so the window moves by (20, 20).
    EXPECT_EQ(w.pos(), start + QPoint(20, 20));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(25, 25), QPointF(start + QPoint(25, 25)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
    // If the release had not ended the drag, this move would put the window at start + (55, 55).
    QMouseEvent later(QEvent::MouseMove, QPointF(60, 60), QPointF(start + QPoint(60, 60)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &later);
    EXPECT_EQ(w.pos(), start + QPoint(20, 20));
}

// The style sheets are read right after setThemeType() with no event loop in between, so the
// widgets have to be restyled within that call.
TEST_F(SettingWindowTest, ThemeChangesRestyleAtOnce) {
    window();
    // One manager serves the whole process, so the type set last stays for tests that run later.
    // This test ends with LightType.
    auto* theme = wtk::ThemeManager::instance();
    theme->setThemeType(wtk::DarkType);
    EXPECT_TRUE(find<QWidget>("dictWidget")->styleSheet().contains("#252525"));
    EXPECT_TRUE(find<QWidget>("pushButton_4")->styleSheet().contains("#63656B"));
    EXPECT_TRUE(find<QWidget>("checkBox_28")->styleSheet().contains("#63656B"));
    EXPECT_TRUE(find<QWidget>("lineEdit")->styleSheet().contains("#252525"));
    theme->setThemeType(wtk::LightType);
    EXPECT_TRUE(find<QWidget>("dictWidget")->styleSheet().contains("#f8f8f8"));
    EXPECT_TRUE(find<QWidget>("pushButton_4")->styleSheet().contains("#DDDDDD"));
}

}  // namespace
