/*
 * Tests the pen's settings from the file through PenStyle to the dialog that edits them. PenStyle
 * reads the file when it starts, adds the defaults that are lacking, and from then on answers from
 * its own values while its setters also write to the file. The dialog works on a PenStyle it is
 * given and keeps choices to itself until OK. Cases therefore fill the file first, then create the
 * pen, then the dialog, and read the file separately to see what was really stored.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include "dialog.h"
#include "penstyle.h"
#include "temp_home.h"
#include "wtk/theme.h"

using wenlora::testing::TempHome;

namespace {

// Each case has a settings file of its own.
class PenSettings : public ::testing::Test {
protected:
    QString file() const { return QString::fromStdString(home.home()) + "/.config/wenlora/inputmethod.ini"; }
    // QSettings cannot be copied; returning it by value relies on C++17 building it directly in
    // the caller.
    QSettings stored() const { return QSettings(file(), QSettings::IniFormat); }
    // The values reach the file when the local QSettings is destroyed at the end. Call it before
    // creating the PenStyle that should see them; a running one does not notice.
    void storeBeforeStart(const QMap<QString, QVariant>& values) {
        QSettings settings(file(), QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it) settings.setValue(it.key(), it.value());
    }

    // Set up before a case's body runs, so each PenStyle made there finds the temporary home, and
    // removed after the pen is gone.
    TempHome home;
};

TEST_F(PenSettings, StartingAloneWritesEveryDefault) {
    PenStyle pen;
    QSettings settings(file(), QSettings::IniFormat);
    EXPECT_EQ(settings.allKeys().size(), 43);
    EXPECT_EQ(settings.value("handwriting/paint_color").toString(), "1");
    EXPECT_EQ(settings.value("handwriting/paint_width").toString(), "0");
    EXPECT_EQ(settings.value("handwriting/pen_lifting_screen_enable").toString(), "false");
    EXPECT_EQ(settings.value("handwriting/pen_lifting_screen_time").toString(), "2");
    EXPECT_EQ(settings.value("user_info/auto_sync_userdict_enable").toString(), "false");
    for (const char* key : {"speech_shortcut_value", "input_engine_value", "chinese_english_punctuation_value",
                            "simplified_traditional_value", "full_half_angle_value"})
        EXPECT_TRUE(settings.value(QString("shortcut/") + key).toString().startsWith("Ctrl+Shift+")) << key;
    EXPECT_EQ(pen.getPenRealColor(), QColor("#4A5061"));
    // The stored width is a step, not pixels: 0 draws 2 pixels, 1 draws 4 and 5 draws 12, that is
    // twice the step plus 2.
    EXPECT_EQ(pen.getPenRealWidth(), 2);
}

TEST_F(PenSettings, StoredValuesStayAndBecomeThePen) {
    // Defaults must not overwrite these. The upper-case "TRUE" also checks that the switch is read
    // regardless of case.
    storeBeforeStart({{"handwriting/paint_color", "3"}, {"handwriting/paint_width", "5"},
                      {"common/input_mode", "2"}, {"handwriting/pen_lifting_screen_enable", "TRUE"},
                      {"handwriting/pen_lifting_screen_time", "4"}});
    PenStyle pen;
    EXPECT_EQ(stored().value("common/input_mode").toString(), "2");
    EXPECT_EQ(pen.getPenRealColor(), QColor("#2E9E44")) << "the green, deep enough for the white canvas";
    EXPECT_EQ(pen.getPenRealColor(true), QColor("#4AC45F")) << "and as it is on the dark one";
    EXPECT_EQ(pen.getPenRealWidth(), 12) << "the width has no upper bound";
    // Both start with values other than the expected ones, so an output that is not filled in
    // shows up.
    int seconds = 0;
    bool enabled = false;
    pen.getOnScreenEnable(seconds, enabled);
    EXPECT_EQ(seconds, 4);
    EXPECT_TRUE(enabled);
}

TEST_F(PenSettings, ColourNumbersOutsideThePaletteDrawAsTheFirst) {
    const struct {
        const char* stored;
        // Numbers 1 to 7 have a colour of their own; 0, 8, a negative number and text fall back to
        // that of number 1.
        const char* colour;
    } cases[] = {{"2", "#1987F6"}, {"7", "#909399"}, {"1", "#4A5061"}, {"0", "#4A5061"},
                 {"8", "#4A5061"}, {"x", "#4A5061"}, {"-3", "#4A5061"}};
    PenStyle pen;
    for (const auto& c : cases) {
        pen.setPenColor(c.stored);
        EXPECT_EQ(pen.getPenRealColor(), QColor(c.colour)) << c.stored;
    }
}

// The pen draws each colour a little lighter or deeper to stand out from
// the canvas, yet the seven stay seven different colours of their own hue.
TEST_F(PenSettings, EveryColourKeepsItsHueOnEitherCanvas) {
    for (bool dark : {false, true}) {
        QSet<QRgb> seen;
        for (int number = 1; number <= 7; ++number) {
            const QColor ink = PenStyle::colorOfNumber(number, dark);
            seen.insert(ink.rgb());
            // The light-canvas colour serves as the reference for the hue.
            const QColor chosen = PenStyle::colorOfNumber(number, false);
            // Hue means little in a near-grey colour, so weakly saturated ones are left out.
            // #909399 has a saturation of about 15 and is skipped; #1987F6 has about 229 and is
            // compared.
            if (chosen.hsvSaturation() > 128) {
                EXPECT_LE(qAbs(ink.hsvHue() - chosen.hsvHue()), 10) << number << (dark ? " dark" : " light");
            }
        }
        // A set drops duplicates, so two numbers drawn alike in one theme would leave fewer than
        // seven.
        EXPECT_EQ(seen.size(), 7) << (dark ? "dark" : "light");
    }
}

TEST_F(PenSettings, WritesAreSeenAtOnceAndReachTheFile) {
    PenStyle pen;
    pen.setPenWidth("1");
    EXPECT_EQ(pen.getPenRealWidth(), 4);
    pen.setOnScreenEnable("4", true);
    int seconds = 0;
    bool enabled = false;
    pen.getOnScreenEnable(seconds, enabled);
    EXPECT_EQ(seconds, 4);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(stored().value("handwriting/paint_width").toString(), "1");
    EXPECT_EQ(stored().value("handwriting/pen_lifting_screen_enable").toString(), "true");
    EXPECT_EQ(stored().value("handwriting/pen_lifting_screen_time").toString(), "4");

    storeBeforeStart({{"handwriting/paint_width", "2"}});  // another program, meanwhile
    EXPECT_EQ(pen.getPenRealWidth(), 4) << "seen at the next start only";
}

class PenDialog : public PenSettings {
protected:
    template <class T>
    T* get(handwriting::Dialog& dialog, const char* name) {
        // EXPECT rather than ASSERT, because the function returns a value; a wrong object name is
        // at least reported with the name.
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(PenDialog, ShowsTheStoredPenAndStoresOnlyOnOk) {
    storeBeforeStart({{"handwriting/paint_color", "4"}, {"handwriting/paint_width", "1"},
                      {"handwriting/pen_lifting_screen_enable", true}, {"handwriting/pen_lifting_screen_time", "3"}});
    PenStyle pen;
    handwriting::Dialog dialog(&pen, nullptr);
    QSignalSpy changed(&dialog, &handwriting::Dialog::planChanged);
    EXPECT_EQ(dialog.currentColor(), 4);
    // Swatch buttons are numbered three above their colour: pushButton_7 is colour 4 and
    // pushButton_9 colour 6. A swatch that is not chosen carries exactly this borderless style.
    EXPECT_NE(get<QPushButton>(dialog, "pushButton_7")->styleSheet(), "QPushButton{ border:none; }")
        << "the orange swatch is framed";
    EXPECT_EQ(get<QComboBox>(dialog, "comboBox")->currentIndex(), 1);
    EXPECT_EQ(get<QComboBox>(dialog, "comboBox")->currentData().toInt(), 4) << "the 4-pixel sample";
    EXPECT_TRUE(get<QCheckBox>(dialog, "checkBox")->isChecked());
    EXPECT_EQ(get<QComboBox>(dialog, "comboBox_2")->currentText(), QString::fromUtf8("3秒"));
    EXPECT_TRUE(get<QComboBox>(dialog, "comboBox_2")->isEnabled());

    get<QPushButton>(dialog, "pushButton_9")->click();  // swatch 6
    // Cancel, defaults and OK act on released(), so emitting that signal is enough to trigger
    // them; the swatches are clicked.
    emit get<QPushButton>(dialog, "pushButton_3")->released();  // cancel
    EXPECT_EQ(stored().value("handwriting/paint_color").toString(), "4");
    EXPECT_EQ(dialog.currentColor(), 6) << "the unsaved choice stays for the next opening";
    EXPECT_EQ(changed.size(), 0);

    emit get<QPushButton>(dialog, "pushButton")->released();  // restore defaults
    // The defaults turn the pen-lift switch off, and the delay chooser is disabled with it. So far
    // just the widgets have changed.
    EXPECT_FALSE(get<QComboBox>(dialog, "comboBox_2")->isEnabled());
    EXPECT_EQ(stored().value("handwriting/paint_color").toString(), "4") << "defaults wait for OK";
    emit get<QPushButton>(dialog, "pushButton_2")->released();  // OK
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(stored().value("handwriting/paint_color").toString(), "1");
    EXPECT_EQ(stored().value("handwriting/paint_width").toString(), "0");
    EXPECT_EQ(stored().value("handwriting/pen_lifting_screen_enable").toString(), "false");
    EXPECT_EQ(stored().value("handwriting/pen_lifting_screen_time").toString(), "2");
    // OK updates the very PenStyle the dialog was given, not just the file.
    EXPECT_EQ(pen.getPenColor(), 1);
}

TEST_F(PenDialog, ValuesOutsideTheChoosersAreNeverStoredBack) {
    const struct {
        const char* width;
        const char* delay;
        const char* storedWidth;  // after OK
        const char* storedDelay;
    } cases[] = {{"5", "9", "0", "2"}, {"-1", "0", "0", "2"}, {"x", "abc", "0", "2"}, {"2", "6", "2", "6"}};
    for (const auto& c : cases) {
        storeBeforeStart({{"handwriting/paint_width", c.width}, {"handwriting/pen_lifting_screen_time", c.delay},
                          {"handwriting/pen_lifting_screen_enable", true}});
        // A new pen for each case, since stored values are read at its start.
        PenStyle pen;
        handwriting::Dialog dialog(&pen, nullptr);
        emit get<QPushButton>(dialog, "pushButton_2")->released();  // OK without touching anything
        EXPECT_EQ(stored().value("handwriting/paint_width").toString(), c.storedWidth) << c.width;
        EXPECT_EQ(stored().value("handwriting/pen_lifting_screen_time").toString(), c.storedDelay) << c.delay;
    }
}

TEST_F(PenDialog, TheDelayFollowsTheSwitchAndTheBandFollowsTheTheme) {
    PenStyle pen;
    handwriting::Dialog dialog(&pen, nullptr);
    auto* delay = get<QComboBox>(dialog, "comboBox_2");
    EXPECT_FALSE(delay->isEnabled());
    get<QCheckBox>(dialog, "checkBox")->setChecked(true);
    EXPECT_TRUE(delay->isEnabled());
    // Entries count from one second, so index 5 is the 6 seconds expected below.
    delay->setCurrentIndex(5);
    get<QCheckBox>(dialog, "checkBox")->setChecked(false);
    emit get<QPushButton>(dialog, "pushButton_2")->released();
    EXPECT_EQ(stored().value("handwriting/pen_lifting_screen_time").toString(), "6") << "the delay shown is stored";

    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    EXPECT_EQ(get<QWidget>(dialog, "label_bottom")->styleSheet(), "QLabel{background-color:#323232;}");
    // The theme manager is shared by the whole process; ending on the light theme leaves it that
    // way for later cases.
    wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    EXPECT_EQ(get<QWidget>(dialog, "label_bottom")->styleSheet(), "QLabel{background-color:#eff2f7;}");
}

// OK with a file that refuses the save: the user is told, nothing of the
// choice is kept (not in the file, not in the pen), the dialog stays open
// showing the stored pen, and the pages are not told of a new pen.
TEST_F(PenDialog, OkTheFileRefusesIsToldAndShowsTheStoredPen) {
    storeBeforeStart({{"handwriting/paint_color", "4"}, {"handwriting/paint_width", "1"}});
    PenStyle pen;
    handwriting::Dialog dialog(&pen, nullptr);
    dialog.show();
    QSignalSpy changed(&dialog, &handwriting::Dialog::planChanged);
    // Only after the pen has started, because starting writes the missing defaults to this file.
    ASSERT_TRUE(wenlora::testing::makeUnwritable(file().toStdString()));

    get<QPushButton>(dialog, "pushButton_9")->click();  // swatch 6
    get<QComboBox>(dialog, "comboBox")->setCurrentIndex(2);
    get<QCheckBox>(dialog, "checkBox")->setChecked(true);
    QString message;
    // The notice is modal and holds up the OK below until it is closed. This timer is queued
    // beforehand and fires inside the notice's own event loop, where it reads the text and presses
    // the button; otherwise the emit would not return.
    QTimer::singleShot(0, [&message] {
        QWidget* notice = QApplication::activeModalWidget();
        ASSERT_NE(notice, nullptr);
        message = notice->findChild<QLabel*>("label_3")->text();
        notice->findChild<QPushButton*>("pushButton_2")->click();
    });
    emit get<QPushButton>(dialog, "pushButton_2")->released();  // OK
    EXPECT_TRUE(message.startsWith("设置未能保存")) << message.toStdString();
    EXPECT_EQ(changed.size(), 0);
    EXPECT_TRUE(dialog.isVisible());
    // Swatch 6, width index 2 and the switch are all taken back to what was stored before.
    EXPECT_EQ(dialog.currentColor(), 4);
    EXPECT_EQ(get<QComboBox>(dialog, "comboBox")->currentIndex(), 1);
    EXPECT_FALSE(get<QCheckBox>(dialog, "checkBox")->isChecked());
    EXPECT_EQ(pen.getPenColor(), 4);
    EXPECT_EQ(pen.getPenRealWidth(), 4);
}

}  // namespace
