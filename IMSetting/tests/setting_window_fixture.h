// A settings window on a temporary HOME, and ways to read back what it wrote:
// through the module's own reader (NorvishCfg, the INI library), so a drift
// between the two writers of inputmethod.ini shows.
#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

#include "mainwindow.h"
#include "temp_home.h"

class QWidget;

// Runs `answer` on the modal dialog that the next action opens (null when
// none opened within five seconds).
void whenModalOpens(std::function<void(QWidget*)> answer);
// Clicks the push button `name` of `dialog`.
void pressButton(QWidget* dialog, const char* name);

// While it lives, confirms every notice (SureDialog) that opens modally,
// however deep the event loop it opens in, and keeps its message (label_3).
class ModalNotices {
public:
    ModalNotices();
    const QStringList& messages() const { return messages_; }
    // Waits until `count` notices were confirmed.
    bool waitFor(int count);

private:
    QTimer timer_;
    QStringList messages_;
};

class SettingWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes inputmethod.ini before the window is built.
    void writeSettings(const std::string& text);
    MainWindow& window();

    template <typename T>
    T* find(const char* name) {
        T* widget = window().findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A press on the menu label of a page, as the user's click delivers it.
    void pressMenu(int page);

    std::string settingsPath() const;
    // The value as the module's INI library reads it; "<missing>" when the
    // key is not in the file.
    std::string moduleText(const char* section, const char* key) const;
    // Every key of the file with its value, as QSettings reads it.
    QMap<QString, QVariant> fileSnapshot() const;

    // Waits until the usage reporter has ended its current report.
    void waitForReporter();

    wenlora::testing::TempHome home_;
    std::unique_ptr<MainWindow> window_;
};
