/*
 * Drives the plan chooser, the two-button question and the write failure notice as a user would,
 * clicking child widgets while a modal loop runs. runModal() schedules the clicks and hands back
 * the dialog's result: 1 for confirm, 0 for cancel, -1 for the close button. Widgets are found by
 * their object names, so renaming one in a form breaks these tests at run time, not when
 * compiling. The theme belongs to one shared ThemeManager, which is why the chooser tests use a
 * fixture that sets it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QTimer>

#include <functional>

#include "dialog.h"
#include "suredialog.h"
#include "write_failure_notice.h"
#include "wtk/theme.h"

namespace {

// ASSERT cannot be used in a function that returns a value, so a wrong name or type is recorded as
// a failure and null still goes back to the caller.
template <class T>
T* child(QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs the dialog modally and does `act` once its loop runs.
int runModal(QDialog& dialog, std::function<void()> act) {
    // Set before exec(), which blocks until the dialog closes; the delay of 0 lets `act` run once
    // events are handled. `act` has to close the dialog, or exec() does not return.
    QTimer::singleShot(0, &dialog, act);
    return dialog.exec();
}

// The light theme gives picture names with spw and the dark one names with sp, so a dark theme
// left over from one test would change the paths the next one expects.
class PlanChooser : public ::testing::Test {
protected:
    void SetUp() override { wtk::ThemeManager::instance()->setThemeType(wtk::LightType); }
    void TearDown() override { wtk::ThemeManager::instance()->setThemeType(wtk::LightType); }
};

TEST_F(PlanChooser, ShowsTheStoredPlanAndForgetsAnUnconfirmedChoice) {
    // The number is the plan, not a position in the list: in these tests 1 is 智能ABC, 4 is 小鹤双拼, 6
    // is 自然码 and 7 is 搜狗双拼.
    Dialog chooser(4);
    QSignalSpy planChanged(&chooser, &Dialog::planChanged);
    auto* list = child<QComboBox>(chooser, "comboBox");
    EXPECT_EQ(list->count(), 7);
    EXPECT_EQ(list->currentText(), "小鹤双拼");
    EXPECT_EQ(chooser.shownImagePath(), ":/images/spw4.svg");
    EXPECT_FALSE(child<QLabel>(chooser, "label_2")->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(chooser.size(), QSize(470, 300));

    EXPECT_EQ(runModal(chooser, [&] {
                  list->setCurrentText("自然码");
                  child<QPushButton>(chooser, "pushButton_3")->click();
              }),
              0);
    EXPECT_EQ(chooser.shownImagePath(), ":/images/spw6.svg") << "choosing only changes the picture";
    // Cancelling alone leaves the list and the picture on plan 6; it is reset() that brings back
    // plan 4. A chooser that is kept and shown again needs this call first.
    chooser.reset();
    EXPECT_EQ(list->currentText(), "小鹤双拼");
    EXPECT_EQ(chooser.shownImagePath(), ":/images/spw4.svg");
    EXPECT_EQ(planChanged.count(), 0);
}

TEST_F(PlanChooser, ConfirmingReportsThePlan) {
    Dialog chooser(1);
    QSignalSpy planChanged(&chooser, &Dialog::planChanged);
    EXPECT_EQ(runModal(chooser, [&] {
                  child<QComboBox>(chooser, "comboBox")->setCurrentText("搜狗双拼");
                  child<QPushButton>(chooser, "pushButton_2")->click();
              }),
              1);
    ASSERT_EQ(planChanged.count(), 1);
    EXPECT_EQ(planChanged.at(0).at(0).toInt(), 7);
    EXPECT_EQ(chooser.plan(), 7);
    // The same chooser is run again. Closing it gives -1 and sends nothing, so the count stays at
    // the 1 from the confirmation.
    EXPECT_EQ(runModal(chooser, [&] { chooser.closeButton()->click(); }), -1);
    EXPECT_EQ(planChanged.count(), 1);
}

// "恢复默认" is a choice like any other: only "确定" stores it.
TEST_F(PlanChooser, RestoringTheDefaultOnlySelectsItUntilConfirmed) {
    Dialog chooser(4);
    QSignalSpy planChanged(&chooser, &Dialog::planChanged);
    auto* list = child<QComboBox>(chooser, "comboBox");
    EXPECT_EQ(runModal(chooser, [&] {
                  // pushButton selects the default without ending the loop, so the checks after it
                  // run while the dialog is still open. pushButton_3 then cancels, and neither
                  // plan() nor the signal may show the 1.
                  child<QPushButton>(chooser, "pushButton")->click();
                  EXPECT_TRUE(chooser.isVisible()) << "the dialog stays open";
                  EXPECT_EQ(list->currentText(), "智能ABC");
                  EXPECT_EQ(chooser.shownImagePath(), ":/images/spw1.svg");
                  child<QPushButton>(chooser, "pushButton_3")->click();
              }),
              0);
    EXPECT_EQ(planChanged.count(), 0);
    EXPECT_EQ(chooser.plan(), 4);
    chooser.reset();
    EXPECT_EQ(list->currentText(), "小鹤双拼");

    // The same choice again, now confirmed with pushButton_2: this time plan 1 is reported.
    EXPECT_EQ(runModal(chooser, [&] {
                  child<QPushButton>(chooser, "pushButton")->click();
                  child<QPushButton>(chooser, "pushButton_2")->click();
              }),
              1);
    ASSERT_EQ(planChanged.count(), 1);
    EXPECT_EQ(planChanged.at(0).at(0).toInt(), 1);
}

// The engine types a plan outside 1 to 7 as plan 1: the chooser shows that
// plan, not an empty list.
TEST_F(PlanChooser, PlanOutsideTheListShowsTheFirstPlan) {
    // 0 and -2 lie below the range and 9 above it. plan() gives 1 as well, so the bad number is
    // replaced and not just hidden in the display.
    for (int stored : {0, 9, -2}) {
        SCOPED_TRACE(stored);
        Dialog chooser(stored);
        EXPECT_EQ(child<QComboBox>(chooser, "comboBox")->currentText(), "智能ABC");
        EXPECT_EQ(chooser.shownImagePath(), ":/images/spw1.svg");
        EXPECT_EQ(chooser.plan(), 1);
    }
    Dialog chooser(3);
    // setPlan() keeps the same rule as the constructor, and the 5 that follows shows that a bad
    // value does not stop a later good one.
    chooser.setPlan(12);
    EXPECT_EQ(child<QComboBox>(chooser, "comboBox")->currentText(), "智能ABC");
    chooser.setPlan(5);
    EXPECT_EQ(child<QComboBox>(chooser, "comboBox")->currentText(), "紫光双拼");
    EXPECT_EQ(chooser.shownImagePath(), ":/images/spw5.svg");
}

TEST_F(PlanChooser, DarkThemeTakesTheDarkPictures) {
    // The theme is set before the chooser is built, because the picture is checked straight after
    // construction: plan 2 gives sp2.svg, not spw2.svg.
    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    Dialog chooser(2);
    EXPECT_EQ(chooser.shownImagePath(), ":/images/sp2.svg");
}

TEST(SureDialog, TextsAndResults) {
    SureDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(320, 176));
    EXPECT_TRUE(child<QLabel>(dialog, "label")->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(dialog, "label_3")->text().isEmpty());
    EXPECT_EQ(child<QPushButton>(dialog, "pushButton_2")->text(), "确定");
    EXPECT_EQ(child<QPushButton>(dialog, "pushButton_3")->text(), "取消");
    // The test registers no pictures itself; the SureDialog constructor has already done it.
    EXPECT_FALSE(QPixmap(":/img/warn.png").isNull());

    dialog.setTitleString("提示");
    dialog.setContentString("确定要放弃所有修改并退出<br>设置向导吗?");
    dialog.setLeftButtonString("清除");
    EXPECT_EQ(child<QLabel>(dialog, "label")->text(), "提示");
    EXPECT_EQ(child<QPushButton>(dialog, "pushButton_2")->text(), "清除");
    EXPECT_EQ(child<QPushButton>(dialog, "pushButton_3")->text(), "取消");

    EXPECT_EQ(runModal(dialog, [&] { child<QPushButton>(dialog, "pushButton_2")->click(); }), 1);
    EXPECT_EQ(runModal(dialog, [&] { child<QPushButton>(dialog, "pushButton_3")->click(); }), 0);
    EXPECT_EQ(runModal(dialog, [&] { dialog.closeButton()->click(); }), -1);
}

// The account page's confirmations put sixteen characters on a line; the
// last one must not be cut off at the message's right edge.
TEST(SureDialog, MessageLineOfSixteenCharactersFits) {
    SureDialog dialog;
    auto* message = child<QLabel>(dialog, "label_3");
    dialog.setContentString("您正在执行备份操作，备份后您的云");
    // The dialog is never shown here, and a font from a style sheet takes effect only when the
    // widget is polished. Without these two calls the text could be measured in another font.
    dialog.ensurePolished();
    message->ensurePolished();
    const int needed = QFontMetrics(message->font()).horizontalAdvance(message->text());
    EXPECT_LE(needed, message->contentsRect().width());
    // right() is the last column inside the label, x + width - 1, so in a dialog 320 wide it may
    // be at most 319.
    EXPECT_LE(message->geometry().right(), dialog.width() - 1);
}

// The notice of a save the file refused names the file: a path too long for
// the message is shortened in its middle, and its end, the file's own name,
// is shown whole.
TEST(WriteFailureNotice, NamesTheFileWhole) {
    const QString path = "/home/a-rather-long-user-name/.config/wenlora/inputmethod.ini";
    QString shown;
    int room = 0, needed = 0;
    // The notice creates and runs its own dialog, so the test has no pointer to it. This timer,
    // set beforehand, picks it up as the active modal widget once the loop runs.
    QTimer::singleShot(0, [&] {
        auto* notice = qobject_cast<SureDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(notice, nullptr);
        auto* message = child<QLabel>(*notice, "label_3");
        // Drops the line before the first <br> and turns the rest from rich text into the
        // characters the user sees, since tags and entities would falsify the measured width.
        shown = QTextDocumentFragment::fromHtml(message->text().section("<br>", 1)).toPlainText();
        needed = QFontMetrics(message->font()).horizontalAdvance(shown);
        room = message->contentsRect().width();
        notice->accept();
    });
    // Returns only after the lambda has accepted the notice, so `shown`, `needed` and `room` are
    // filled in by the checks below.
    write_failure_notice::show(nullptr, path);
    EXPECT_TRUE(shown.endsWith("/inputmethod.ini")) << shown.toStdString() << " " << needed << " in " << room;
    EXPECT_TRUE(shown.startsWith("/home/")) << shown.toStdString();
    EXPECT_LE(needed, room) << shown.toStdString();
}

}  // namespace
