/*
 * Runs the main window inside a temporary home and answers the modal dialogs that would otherwise
 * block a test. Files are prepared first, then window() builds the window on its first call, and
 * TearDown() destroys it once its reporter has finished. Dialog answers have to be set up before
 * the action that opens the dialog: whenModalOpens() handles one, ModalNotices keeps collecting
 * and confirming. Results are read back from the settings file, not from the window's memory.
 */
#include "setting_window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "appbuttonlabel.h"
#include "inifile.h"
#include "shortcutcombobox.h"

void whenModalOpens(std::function<void(QWidget*)> answer) {
    // Fires once an event loop runs, usually the dialog's own. `answer` is copied, but whatever it
    // captures by reference must still exist then. After 5 seconds without a dialog it gets null.
    QTimer::singleShot(0, [answer] {
        const bool opened = QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        answer(opened ? QApplication::activeModalWidget() : nullptr);
    });
}

void pressButton(QWidget* dialog, const char* name) {
    ASSERT_NE(dialog, nullptr);
    auto* button = dialog->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

ModalNotices::ModalNotices() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        // Other modal windows are left alone, so a test can answer them itself.
        if (!modal || !modal->isVisible() || !modal->inherits("SureDialog")) return;
        auto* message = modal->findChild<QLabel*>("label_3");
        // Recorded before the press, which closes the dialog. A missing label still adds an empty
        // text, so the count stays right.
        messages_ << (message ? message->text() : QString());
        pressButton(modal, "pushButton_2");
    });
    timer_.start();
}

bool ModalNotices::waitFor(int count) {
    // Counts from construction, not from the last wait.
    return QTest::qWaitFor([&] { return messages_.size() >= count; }, 5000);
}

void SettingWindowTest::SetUp() {
    // The choosers' shared table lives as long as the program; each test is
    // a new program start.
    ShortcutComboBox::g_shortcut_value.clear();
}

void SettingWindowTest::TearDown() {
    // Tested first because waitForReporter() calls window(), which would build a window just to
    // wait for it.
    if (window_) waitForReporter();
    window_.reset();
    ShortcutComboBox::g_shortcut_value.clear();
}

std::string SettingWindowTest::settingsPath() const { return home_.home() + "/.config/wenlora/inputmethod.ini"; }

void SettingWindowTest::writeSettings(const std::string& text) {
    ASSERT_TRUE(wenlora::testing::makeDirs(home_.home() + "/.config/wenlora"));
    ASSERT_TRUE(wenlora::testing::writeFile(settingsPath(), text));
}

MainWindow& SettingWindowTest::window() {
    if (!window_) window_ = std::make_unique<MainWindow>();
    return *window_;
}

void SettingWindowTest::pressMenu(int page) {
    // Indexed by page number: 0 is label_3 and 6 is label_9, so `page` must be within 0 to 6.
    static const char* const labels[] = {"label_3", "label_4", "label_5", "label_6",
                                         "label_7", "label_8", "label_9"};
    waitForReporter();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(find<AppButtonLabel>(labels[page]), &press);
}

std::string SettingWindowTest::moduleText(const char* section, const char* key) const {
    // Read with IniFile instead of QSettings. A nonzero result becomes "<missing>", which keeps an
    // absent key apart from an empty one.
    inifile::IniFile ini;
    ini.Load(settingsPath());
    std::string value;
    if (ini.GetStringValue(section, key, &value) != 0) return "<missing>";
    return value;
}

QMap<QString, QVariant> SettingWindowTest::fileSnapshot() const {
    // Keys come as "section/key". The map is a copy, so later writes to the file do not change it.
    QSettings file(QString::fromStdString(settingsPath()), QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString& key : file.allKeys()) values[key] = file.value(key);
    return values;
}

void SettingWindowTest::waitForReporter() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window().reporter().isRunning(); }, 5000));
}
