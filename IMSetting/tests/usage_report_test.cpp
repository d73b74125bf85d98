// Usage reports reach the online service: one per program start, one per
// page chosen from the menu, none for the current page or a search.
#include <QTest>

#include "qt_message_capture.h"
#include "setting_window_fixture.h"

namespace {

// The event names the local service has counted, oldest first.
QStringList countedEvents(const std::string& home) {
    const std::string text =
        wenlora::testing::readFile(home + "/.local/share/wenlora/service/logs/count-cache.jsonl");
    QStringList events;
    for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts)) {
        const int at = line.indexOf("\"event\"");
        if (at < 0) continue;
        const int open = line.indexOf('"', line.indexOf(':', at) + 1);
        events << line.mid(open + 1, line.indexOf('"', open + 1) - open - 1);
    }
    return events;
}

TEST_F(SettingWindowTest, StartAndMenuChoicesAreCounted) {
    window();
    waitForReporter();
    EXPECT_EQ(countedEvents(home_.home()), QStringList{"imeManagerCount"});

    pressMenu(MainWindow::DictionaryPage);
    waitForReporter();
    pressMenu(MainWindow::DictionaryPage);  // already shown
    waitForReporter();
    window().searchItemClicked("拼音设置");
    waitForReporter();
    pressMenu(MainWindow::FiveStrokePage);
    waitForReporter();
    EXPECT_EQ(countedEvents(home_.home()), (QStringList{"imeManagerCount", "dictSetting", "wubiSetting"}));
}

TEST_F(SettingWindowTest, AFailedCountIsLoggedAndTheProgramGoesOn) {
    wenlora::testing::ScopedEnv inject("WENLORA_NUBI_INJECT", "StatLog=-2");
    QtMessageCapture log;
    window();
    waitForReporter();
    EXPECT_EQ(log.startingWith("report imeManagerCount count fail, ret = -2").size(), 1);
    pressMenu(MainWindow::HotkeyPage);
    EXPECT_EQ(window().currentPage(), MainWindow::HotkeyPage);
}

}  // namespace
