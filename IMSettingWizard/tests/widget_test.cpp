/*
 * Drives the wizard through its real controls, found by object name, against a settings file in a
 * temporary home, and checks what was logged, what was stored and what is on screen. A test may
 * store values first, but only before the wizard is built, because the Widget constructor reads
 * them. Dialogs block the click that opens them, so their answers are queued as zero timers
 * beforehand. Tests that expect the program to end run inside quitsDuring(), since quit() needs a
 * running loop.
 */
#include "widget.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

#include "appconfiguration.h"
#include "dialog.h"
#include "qt_message_capture.h"
#include "temp_home.h"
#include "wtk/theme.h"

using wenlora::testing::ScopedEnv;
using wenlora::testing::TempDir;
using wenlora::testing::TempHome;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

class Wizard : public ::testing::Test {
protected:
    // The theme manager is one object for the whole process, so a test that switched to dark, or
    // stopped halfway, must not pass its theme on.
    void SetUp() override { wtk::ThemeManager::instance()->setThemeType(wtk::LightType); }
    void TearDown() override { wtk::ThemeManager::instance()->setThemeType(wtk::LightType); }

    std::string settingsPath() const { return home_.home() + "/.config/wenlora/inputmethod.ini"; }

    // The settings file as another program left it before the wizard starts.
    void storeBeforeStart(const QMap<QString, QString>& values) {
        AppConfiguration store;
        for (auto it = values.begin(); it != values.end(); ++it)
            store.writeConfigurationByNode(it.key(), it.value());
    }

    void start() {
        wizard_.reset(new Widget());
        wizard_->show();
    }

    template <class T>
    T* get(const char* name) {
        T* found = wizard_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* button) { get<QPushButton>(button)->click(); }
    // Goes forward only, one click of pb_n per step: from step 0, goToStep(3) clicks three times,
    // and a target at or behind the current step does nothing. Step 3 is the last one on_change()
    // knows.
    void goToStep(int step) {
        while (wizard_->step() < step) click("pb_n");
    }

    // Runs the application's loop while `act` runs; true when the wizard
    // ended the loop with quit().
    bool quitsDuring(std::function<void()> act) {
        // The guard ends a loop that nobody quits: after 10000 ms exit(99) makes exec() return 99,
        // which reads as false, where quit() gives 0. `act` is queued instead of called, because
        // quit() has no effect before exec() has started.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        QTimer::singleShot(0, act);
        return QCoreApplication::exec() == 0;
    }

    // The keys the wizard wrote, in order, with their values.
    static QStringList writes(const QtMessageCapture& log) {
        QStringList out;
        // Turns "found key=common/input_mode from ini, update new value=1" into
        // "common/input_mode=1". A line that starts with "not found key=" is not matched.
        for (QString line : log.startingWith("found key=")) {
            line.remove("found key=").replace(" from ini, update new value=", "=");
            out << line;
        }
        return out;
    }

    QString stored(const QString& key) const {
        // Opens the file by itself instead of asking the wizard, so a value held only in the
        // store's key cache would not show.
        QSettings file(QString::fromStdString(settingsPath()), QSettings::IniFormat);
        return file.value(key).toString();
    }

    // Declared before wizard_ and therefore destroyed after it: the temporary home is still there
    // while the wizard is torn down.
    TempHome home_;
    std::unique_ptr<Widget> wizard_;
};

TEST_F(Wizard, FinishWithFullPinyinWritesTheBasicPinyinAndKeyChoices) {
    start();
    get<QComboBox>("comboBox_2")->setCurrentText("7");
    get<QRadioButton>("radioButton_3")->setChecked(true);  // hide the status bar
    goToStep(1);
    get<QCheckBox>("checkBox_7")->setChecked(true);
    get<QCheckBox>("checkBox_15")->setChecked(true);
    goToStep(2);
    get<QCheckBox>("checkBox_4")->setChecked(false);
    goToStep(3);

    // The capture starts only now, so the log holds what the finish writes and nothing from the
    // constructor.
    QtMessageCapture log;
    EXPECT_TRUE(quitsDuring([this] { click("pb_e"); }));
    // Boxes 7 and 15 are the first and last of the nine fuzzy flags, giving 100000001; with box 4,
    // the middle one of three, cleared the last row is 101. Pinyin mode writes 4 common, 3
    // phonetic and 3 shortcut keys and no five_stroke key.
    EXPECT_EQ(writes(log), QStringList({
                               "common/input_mode=1",
                               "common/preliminary_word_num=7",
                               "common/status_bar_display=0",
                               "common/oneself_mode=0",
                               "phonetic/phonetic_habit=1",
                               "phonetic/full_phonetic_initials=0",
                               "phonetic/fuzzy_syllables=100000001",
                               "shortcut/chinese_english_exchange=1",
                               "shortcut/exchange_handle=1",
                               "shortcut/page_turning_shortcut=101",
                           }));
    EXPECT_EQ(log.startingWith("not found key=").size(), 0);
    EXPECT_EQ(stored("common/preliminary_word_num"), "7");
    EXPECT_EQ(stored("phonetic/fuzzy_syllables"), "100000001");
}

TEST_F(Wizard, FinishWithFiveStrokeWritesOnlyTheFiveStrokeHabits) {
    // The 0 has to survive the round trip: init() unticks checkBox_19 and save() writes the same 0
    // back, though the test never touches the box.
    storeBeforeStart({{"five_stroke/five_stroke_habit_decklink", "0"}});
    start();
    get<QRadioButton>("radioButton_2")->setChecked(true);
    goToStep(1);
    EXPECT_TRUE(get<QWidget>("widget_2")->isVisible()) << "the five-stroke page";
    EXPECT_FALSE(get<QCheckBox>("checkBox_19")->isChecked()) << "stored 0 unticks the box";
    get<QRadioButton>("radioButton_9")->setChecked(true);  // pure five-stroke
    goToStep(3);

    QtMessageCapture log;
    EXPECT_TRUE(quitsDuring([this] { click("pb_e"); }));
    // mid(4, 4) skips the four common keys, which come first; the total of 11 is 4 common, 4
    // five-stroke and 3 shortcut keys.
    EXPECT_EQ(writes(log).mid(4, 4), QStringList({
                                         "five_stroke/input_style=2",
                                         "five_stroke/five_stroke_habit_decklink=0",
                                         "five_stroke/five_stroke_habit_remind=1",
                                         "five_stroke/five_stroke_enter_function=1",
                                     }));
    EXPECT_EQ(writes(log).size(), 11);
    EXPECT_EQ(writes(log).filter("phonetic/").size(), 0);
    EXPECT_EQ(stored("common/input_mode"), "2");
}

TEST_F(Wizard, DoublePinyinSavesThePlanNeverTheInitialsSwitch) {
    storeBeforeStart({{"phonetic/phonetic_habit", "2"}, {"phonetic/double_phonetic_plan", "4"}});
    start();
    // Loading the stored 2 checks radioButton_7, and inputStyleChanged() then swaps the two
    // controls without a click.
    EXPECT_TRUE(get<QPushButton>("pushButton_5")->isEnabled());
    EXPECT_FALSE(get<QCheckBox>("checkBox_6")->isEnabled());
    EXPECT_EQ(wizard_->planText(), "4");

    QtMessageCapture log;
    wizard_->save();
    const QStringList written = writes(log);
    EXPECT_TRUE(written.contains("phonetic/phonetic_habit=2"));
    EXPECT_TRUE(written.contains("phonetic/double_phonetic_plan=4"));
    EXPECT_EQ(written.filter("full_phonetic_initials").size(), 0);
}

TEST_F(Wizard, ChooserCancelKeepsThePlanEvenAfterItsDefault) {
    storeBeforeStart({{"phonetic/phonetic_habit", "2"}, {"phonetic/double_phonetic_plan", "4"}});
    start();
    goToStep(1);
    Dialog* chooser = wizard_->planChooser();
    // click() does not return while the chooser is open, so both presses are queued first and run
    // inside the chooser's own loop.
    QTimer::singleShot(0, chooser, [chooser] {
        chooser->findChild<QPushButton*>("pushButton")->click();    // 恢复默认
        chooser->findChild<QPushButton*>("pushButton_3")->click();  // 取消
    });
    click("pushButton_5");
    EXPECT_EQ(wizard_->planText(), "4");
    wizard_->save();
    EXPECT_EQ(stored("phonetic/double_phonetic_plan"), "4");

    QTimer::singleShot(0, chooser, [chooser] {
        chooser->findChild<QPushButton*>("pushButton")->click();    // 恢复默认
        chooser->findChild<QPushButton*>("pushButton_2")->click();  // 确定
    });
    click("pushButton_5");
    EXPECT_EQ(wizard_->planText(), "1");

    // Switching back to full pinyin disables the plan button again.
    get<QRadioButton>("radioButton_6")->setChecked(true);
    EXPECT_FALSE(get<QPushButton>("pushButton_5")->isEnabled());
    EXPECT_TRUE(get<QCheckBox>("checkBox_6")->isEnabled());
}

// The file refuses the choices: the wizard says so once, does not claim to
// be done and stays; closing then asks before the choices are given up.
TEST_F(Wizard, FinishTheFileRefusesIsToldAndTheWizardStays) {
    start();
    get<QComboBox>("comboBox_2")->setCurrentText("7");
    goToStep(3);
    // Made unwritable only now: the constructor and the earlier steps work with a normal file, and
    // the refusal hits the save alone.
    ASSERT_TRUE(wenlora::testing::makeUnwritable(settingsPath()));

    QStringList messages;
    auto answer = [&messages](const char* button) {
        QTimer::singleShot(0, [&messages, button] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            messages << dialog->findChild<QLabel*>("label_3")->text();
            dialog->findChild<QPushButton*>(button)->click();
        });
    };
    QtMessageCapture log;
    answer("pushButton_2");
    click("pb_e");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("设置未能保存")) << messages[0].toStdString();
    EXPECT_EQ(log.startingWith("AppConfiguration | cannot write").size(), 1);
    EXPECT_EQ(get<QLabel>("label_14")->text(), "设置未能保存");
    EXPECT_EQ(wizard_->step(), 3);

    // Close: the save is tried again and told, then the usual question.
    answer("pushButton_2");
    // Two dialogs follow one another, so the second answer is queued from within a timer: it
    // starts one turn later and meets the question, not the notice that is just being closed.
    QTimer::singleShot(0, [&] { answer("pushButton_3"); });  // 取消: stay
    click("pushButton_close");
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[2], "确定要放弃所有修改并退出<br>设置向导吗?");
    EXPECT_EQ(wizard_->step(), 3);
}

TEST_F(Wizard, StoredValuesOutsideTheControlsAreNormalised) {
    // 12 is no entry of the combo box, so init() leaves the preset 5 selected. "0" for the nine
    // fuzzy flags ticks nothing and comes back as nine zeros; "1" for the page keys ticks the
    // first box, the two missing characters count as off, and save() writes 100.
    storeBeforeStart({{"common/preliminary_word_num", "12"},
                      {"common/status_bar_display", "0"},
                      {"phonetic/fuzzy_syllables", "0"},
                      {"shortcut/chinese_english_exchange", "0"},
                      {"shortcut/exchange_handle", "0"},
                      {"shortcut/page_turning_shortcut", "1"}});
    start();
    EXPECT_TRUE(get<QRadioButton>("radioButton_3")->isChecked());
    QtMessageCapture log;
    wizard_->save();
    const QStringList written = writes(log);
    for (const char* expected : {"common/preliminary_word_num=5", "common/status_bar_display=0",
                                 "phonetic/fuzzy_syllables=000000000",
                                 "shortcut/chinese_english_exchange=0", "shortcut/exchange_handle=0",
                                 "shortcut/page_turning_shortcut=100"})
        EXPECT_TRUE(written.contains(expected)) << expected << "\n" << written.join("\n").toStdString();
}

TEST_F(Wizard, StepsShowTheirPagesAndButtons) {
    start();
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false for
    // a control on a page that is not in front, so it is kept for the pages.
    auto hidden = [this](const char* name) { return get<QWidget>(name)->isHidden(); };
    EXPECT_EQ(wizard_->step(), 0);
    EXPECT_TRUE(get<QWidget>("widget_1")->isVisible());
    EXPECT_TRUE(hidden("pb_f"));
    EXPECT_TRUE(hidden("pb_e"));
    EXPECT_FALSE(hidden("pb_n"));

    click("pb_n");
    EXPECT_TRUE(get<QWidget>("widget_3")->isVisible()) << "pinyin habits";
    EXPECT_FALSE(hidden("pb_f"));
    click("pb_f");
    get<QRadioButton>("radioButton_2")->setChecked(true);
    click("pb_n");
    EXPECT_TRUE(get<QWidget>("widget_2")->isVisible()) << "the mode chosen again decides";
    click("pb_n");
    EXPECT_TRUE(get<QWidget>("widget_4")->isVisible());
    EXPECT_EQ(get<QLabel>("label_7")->styleSheet(),
              "font: 9pt 'Noto Sans Display';color:#ffffff;border-image: url(:/images/flow22.png);");
    click("pb_n");
    EXPECT_TRUE(get<QWidget>("widget_5")->isVisible());
    EXPECT_TRUE(hidden("pb_n"));
    EXPECT_FALSE(hidden("pb_e"));

    // The hidden controls stay hidden on their pages.
    for (const char* name : {"checkBox", "pushButton_cike", "checkBox_6", "checkBox_20",
                             "radioButton_13", "radioButton_10", "label_21", "radioButton_5", "checkBox_2"})
        EXPECT_TRUE(hidden(name)) << name;
    EXPECT_EQ(get<QWidget>("checkBox_3")->pos(), QPoint(20, 50)) << "moved up into the freed row";
}

TEST_F(Wizard, ClosingEarlyAsksAndWritesNothing) {
    start();
    // Read after start(), because the constructor writes the defaults on a first start.
    const std::string before = readFile(settingsPath());
    get<QComboBox>("comboBox_2")->setCurrentText("9");
    goToStep(2);

    auto answer = [](const char* button) {
        QTimer::singleShot(0, [button] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->findChild<QLabel*>("label_3")->text(),
                      "确定要放弃所有修改并退出<br>设置向导吗?");
            dialog->findChild<QPushButton*>(button)->click();
        });
    };
    answer("pushButton_3");  // 取消
    click("pushButton_close");
    EXPECT_EQ(wizard_->step(), 2) << "still on the same step";

    EXPECT_TRUE(quitsDuring([&] {
        answer("pushButton_2");  // 确定
        click("pushButton_close");
    }));
    EXPECT_EQ(readFile(settingsPath()), before);
}

TEST_F(Wizard, ClosingAtTheLastStepSavesWithoutAsking) {
    start();
    get<QComboBox>("comboBox_2")->setCurrentText("3");
    goToStep(3);
    // A question here would have nobody to answer it: the loop would end after ten seconds with 99
    // and fail the check.
    EXPECT_TRUE(quitsDuring([this] { click("pushButton_close"); }));
    EXPECT_EQ(stored("common/preliminary_word_num"), "3");
}

TEST_F(Wizard, TheLeftButtonDragsTheWindowUntilReleased) {
    start();
    wizard_->move(100, 100);
    const QPoint start = wizard_->pos();
    // Positions are relative to the window, and the global ones are counted from where it first
    // stood: a press at (5, 5) and a move to (25, 25) are 20 pixels apart both ways, hence the
    // expected shift of (20, 20).
    auto send = [this, start](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(start + at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(wizard_.get(), &event);
    };
    send(QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, {25, 25}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(wizard_->pos(), start) << "only the left button drags";

    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(wizard_->cursor().shape(), Qt::ClosedHandCursor);
    send(QEvent::MouseMove, {25, 25}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(wizard_->pos(), start + QPoint(20, 20));
    send(QEvent::MouseButtonRelease, {25, 25}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(wizard_->cursor().shape(), Qt::ArrowCursor);
    send(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(wizard_->pos(), start + QPoint(20, 20));
}

TEST_F(Wizard, ThemeChangeRepaintsHeaderBarAndStepPictures) {
    start();
    goToStep(2);
    // The step stays 2 while the theme changes, so paintTheme() has to pick the pictures from
    // step_: flow22 for the current label_7 and flow1 for the passed label_5, as .svg in dark.
    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    EXPECT_EQ(get<QLabel>("label_3")->styleSheet(), "QLabel{background-color:#424242;}");
    EXPECT_EQ(get<QLabel>("label_9")->styleSheet(), "QLabel{background-color:#323232;}");
    // White on the dark banners, where black would fade.
    EXPECT_EQ(get<QLabel>("label_7")->styleSheet(),
              "QLabel{font: 9pt 'Noto Sans Display';color:#ffffff;border-image: url(:/images/flow22.svg);}");
    EXPECT_EQ(get<QLabel>("label_5")->styleSheet(),
              "QLabel{font: 9pt 'Noto Sans Display';color:#ffffff;border-image: url(:/images/flow1.svg);}");
    wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    EXPECT_EQ(get<QLabel>("label_3")->styleSheet(), "QLabel{background-color:#eff2f7;}");
    EXPECT_EQ(get<QLabel>("label_8")->styleSheet(),
              "QLabel{font: 9pt 'Noto Sans Display';color:#000000;border-image: url(:/images/flow3.png);}");
    for (const char* picture : {":/images/flow1.png", ":/images/flow33.png", ":/images/flow2.svg",
                                ":/images/cike.png", ":/images/close-red.svg", ":/images/shurufa.svg"})
        EXPECT_FALSE(QPixmap(picture).isNull()) << picture;
}

TEST_F(Wizard, ConfigurationToolStartsOnceAndMayBeMissing) {
    TempDir bin;
    start();
    {
        // The temporary directory is still empty and is the whole PATH, so the tool cannot be
        // found; the process object exists all the same.
        ScopedEnv path("PATH", bin.path());
        QtMessageCapture log;
        click("pushButton_4");
        ASSERT_NE(wizard_->configTool(), nullptr);
        EXPECT_FALSE(wizard_->configTool()->waitForStarted(5000));
        EXPECT_EQ(log.startingWith("Widget::on_pushButton_4_released | cannot start fcitx-configtool").size(), 1)
            << log.all().join("\n").toStdString();
    }

    // Each start appends its number of arguments to the file, so a single line with 0 means one
    // start without any. exec turns the shell into sleep under the same process id, so kill()
    // below ends it; /bin/sleep is spelled out because PATH holds nothing but this directory.
    const std::string marks = bin.file("starts");
    writeFile(bin.file("fcitx-configtool"), "#!/bin/sh\necho \"$#\" >> '" + marks + "'\nexec /bin/sleep 30\n");
    ::chmod(bin.file("fcitx-configtool").c_str(), 0755);
    ScopedEnv path("PATH", bin.path());
    click("pushButton_4");
    ASSERT_TRUE(wizard_->configTool()->waitForStarted(5000));
    click("pushButton_4");  // still running: nothing new
    QProcess* tool = wizard_->configTool();
    // A started process need not have written its line yet: wait up to 500 times 10 ms, five
    // seconds.
    for (int i = 0; i < 500 && readFile(marks).empty(); ++i) QThread::msleep(10);
    wizard_.reset();  // the wizard ends, the tool the user may still use does not
    EXPECT_EQ(tool->state(), QProcess::Running);
    tool->kill();
    tool->waitForFinished(5000);
    delete tool;
    EXPECT_EQ(readFile(marks), "0\n") << "started once, without arguments";
}

TEST_F(Wizard, FirstStartWritesTheDefaultsBeforeTheWindowShows) {
    // Built without start(), which would also show it: the constructor alone must write the
    // defaults.
    Widget wizard;
    EXPECT_EQ(stored("common/conflict_name"),
              "sogou-qimpanel-watchdog;sogou-qimpanel;sogouImeService;sogouImeService-watchdog");
    EXPECT_EQ(stored("handwriting/pen_lifting_screen_time"), "2");
}

}  // namespace
