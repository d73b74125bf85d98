/*
 * Checks how the theme type is chosen, from setting text, an environment variable and the setting
 * file, and how a switch reaches the palette, styled widgets and drawn boxes. The tests that
 * switch share the one ThemeManager::instance(), which outlives them, so each puts the theme or
 * the file into the state it needs itself. Changes to the file arrive through the event loop,
 * which the tests run with QSignalSpy::wait or QTest::qWaitFor.
 */
#include "wtk/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QTest>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QSignalSpy>
#include <QThread>
#include <QVBoxLayout>

#include "temp_home.h"
#include "text_contrast.h"

using wenlora::testing::ScopedEnv;

namespace {

TEST(Theme, SettingTextAndNames) {
    // Blanks and letter case do not matter ("type = Light " is light), and the number 2 is read as
    // DarkType. A type under another section does not count, even when an empty [theme] follows.
    const struct {
        const char* ini;
        wtk::ThemeType type;
    } cases[] = {
        {"[theme]\ntype=dark\n", wtk::DarkType},
        {"[theme]\ntype = Light \n", wtk::LightType},
        {"[theme]\ntype=2\n", wtk::DarkType},
        {"[other]\ntype=dark\n[theme]\n", wtk::UnknownType},
        {"[theme]\ntype=purple\n", wtk::UnknownType},
        {"", wtk::UnknownType},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wtk::ThemeManager::parseSettingText(c.ini), c.type) << c.ini;
}

TEST(Theme, EnvironmentWinsOverTheSettingFile) {
    wenlora::testing::writeFile(wtk::ThemeManager::settingFilePath().toStdString(),
                                "[theme]\ntype=dark\n");
    // Starts as true so that the EXPECT_FALSE below proves that the call wrote to it.
    bool fixed = true;
    EXPECT_EQ(wtk::ThemeManager::configuredThemeType(&fixed), wtk::DarkType);
    EXPECT_FALSE(fixed);
    {
        ScopedEnv env("WENLORA_THEME", "light");
        EXPECT_EQ(wtk::ThemeManager::configuredThemeType(&fixed), wtk::LightType);
        EXPECT_TRUE(fixed);
    }
    {
        ScopedEnv env("WENLORA_THEME", "sepia");  // not a theme: the file decides
        EXPECT_EQ(wtk::ThemeManager::configuredThemeType(&fixed), wtk::DarkType);
    }
    // With neither a variable nor a type in the file, the result is light. The call without an
    // argument shows that the pointer is optional.
    wenlora::testing::writeFile(wtk::ThemeManager::settingFilePath().toStdString(), "");
    EXPECT_EQ(wtk::ThemeManager::configuredThemeType(), wtk::LightType) << "the default";
}

TEST(Theme, EditingTheSettingSwitchesRunningProgramsOnTheGuiThread) {
    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    const std::string setting = wtk::ThemeManager::settingFilePath().toStdString();
    // The file is about to say dark; starting from light makes that a change, which the spy needs
    // to see a signal.
    theme->setThemeType(wtk::LightType);
    QThread* seenOn = nullptr;
    // The receiver ends with the test, and the connection with it: the
    // manager lives on and must not write to this frame in later tests.
    QObject receiver;
    QObject::connect(theme, &wtk::ThemeManager::themeTypeChanged, &receiver,
                     [&seenOn] { seenOn = QThread::currentThread(); });
    QSignalSpy spy(theme, &wtk::ThemeManager::themeTypeChanged);

    ASSERT_TRUE(wenlora::testing::writeFile(setting, "[theme]\ntype=dark\n"));
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.last().at(0).value<wtk::ThemeType>(), wtk::DarkType);
    EXPECT_EQ(theme->themeType(), wtk::DarkType);
    EXPECT_EQ(seenOn, qApp->thread());
    EXPECT_EQ(qApp->palette().color(QPalette::Window).lightness() < 128, true)
        << "the dark palette is applied";

    // A change asked for on another thread still arrives on the GUI thread.
    seenOn = nullptr;
    QThread* worker = QThread::create([theme] { theme->setThemeType(wtk::LightType); });
    worker->start();
    ASSERT_TRUE(spy.wait(5000));
    // The spy waits first because it runs the GUI thread's event loop, where the change arrives.
    // The join must then come before the delete, since destroying a running QThread aborts the
    // program.
    worker->wait();
    delete worker;
    EXPECT_EQ(theme->themeType(), wtk::LightType);
    EXPECT_EQ(seenOn, qApp->thread());
    EXPECT_GT(qApp->palette().color(QPalette::Window).lightness(), 128);
}

TEST(Theme, AProgramsChoiceStaysUntilTheSettingChanges) {
    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    const QString setting = wtk::ThemeManager::settingFilePath();
    ASSERT_TRUE(wenlora::testing::writeFile(setting.toStdString(), "[theme]\ntype=light\n"));
    QSignalSpy spy(theme, &wtk::ThemeManager::themeTypeChanged);
    spy.wait(500);  // the setting, if it was news
    theme->setThemeType(wtk::DarkType);
    // Drops the signal of the program's own switch, so that the wait below can only end on one
    // caused by the neighbour file.
    spy.clear();

    // Other programs write their settings beside the theme's.
    const std::string neighbour = QFileInfo(setting).absolutePath().toStdString() + "/inputmethod.ini";
    ASSERT_TRUE(wenlora::testing::writeFile(neighbour, "[common]\ninput_mode=1\n"));
    EXPECT_FALSE(spy.wait(500));
    EXPECT_EQ(theme->themeType(), wtk::DarkType);

    // Back to light before the file says dark: if the theme were still dark from above, the wait
    // below would succeed at once without the file having been read.
    theme->setThemeType(wtk::LightType);
    ASSERT_TRUE(wenlora::testing::writeFile(setting.toStdString(), "[theme]\ntype=dark\n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return theme->themeType() == wtk::DarkType; }, 5000))
        << "a new setting switches";
    // The file still says dark here; the manager is handed on in light.
    theme->setThemeType(wtk::LightType);
}

TEST(Theme, WidgetsUnderStyleSheetsFollowEverySwitch) {
    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    theme->setThemeType(wtk::LightType);
    QWidget window;
    QLabel styledEarly("styled before", &window);
    styledEarly.setStyleSheet("QLabel{font: 10pt;}");
    QLabel plain("plain", &window);
    window.show();
    const QColor lightText = plain.palette().color(QPalette::WindowText);

    theme->setThemeType(wtk::DarkType);
    QLabel styledWhileDark("styled while dark", &window);
    styledWhileDark.setStyleSheet("QLabel{font: 11pt;}");
    styledWhileDark.show();
    const QColor darkText = plain.palette().color(QPalette::WindowText);
    // If both themes had the same text colour, the comparisons around this line would pass without
    // showing anything.
    ASSERT_NE(darkText, lightText);
    EXPECT_EQ(styledEarly.palette().color(QPalette::WindowText), darkText);

    theme->setThemeType(wtk::LightType);
    EXPECT_EQ(styledEarly.palette().color(QPalette::WindowText), lightText);
    // This label got its style sheet under the dark theme, so it would show a palette frozen at
    // that moment.
    EXPECT_EQ(styledWhileDark.palette().color(QPalette::WindowText), lightText);
}

// An empty check box or radio button shows where it is in both themes, also
// under a style sheet that leaves its box to the style.
TEST(Theme, EmptyBoxesStandOutInBothThemes) {
    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    // Declared before the boxes, so it is destroyed after them. The layout makes them its
    // children, and a window destroyed first would delete objects that live on the stack.
    QWidget window;
    QVBoxLayout column(&window);
    QCheckBox plainBox("plain box"), styledBox("styled box");
    QRadioButton plainRadio("plain radio"), styledRadio("styled radio");
    styledBox.setStyleSheet("QCheckBox{font: 10pt;  border:none;}");
    styledRadio.setStyleSheet("QRadioButton{font: 10pt;  border:none;}");
    for (QWidget* w : std::initializer_list<QWidget*>{&plainBox, &styledBox, &plainRadio, &styledRadio})
        column.addWidget(w);
    window.show();
    for (wtk::ThemeType type : {wtk::DarkType, wtk::LightType}) {
        theme->setThemeType(type);
        const auto boxes = wenlora::testing::measureGraphics(&window);
        // Without the count, a measurement that finds no boxes would pass the loop below.
        EXPECT_EQ(boxes.size(), 4) << type;
        for (const auto& box : boxes)
            EXPECT_GE(box.ratio, 3) << type << " " << box.where.toStdString() << ": " << box.ink.name().toStdString()
                                    << " on " << box.ground.name().toStdString();
    }
}

}  // namespace
