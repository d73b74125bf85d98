// The dictionary and account pages as the main window drives them.
#include <sys/stat.h>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "appconfiguration.h"
#include "customtable.h"
#include "qt_message_capture.h"
#include "setting_window_fixture.h"
#include "suredialog.h"
#include "userdictdialog.h"

namespace {

// The bytes of usercustom.bin for a text: the mark, then UTF-16LE.
std::string utf16(const QString& text) {
    std::string bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        // Low byte first, then the high one: 甲 (U+7532) becomes 32 75. A character beyond U+FFFF
        // arrives as two QChars and so becomes four bytes.
        bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// The answer is queued before showLogin(), because the dialog runs modally and the checks follow
// with no wait of their own. If no dialog opens, the helper passes null, `opened` stays null and
// the first check fails instead of crashing.
TEST_F(SettingWindowTest, LoginArgumentOpensTheLoginOnTheAccountPage) {
    MainWindow& w = window();
    w.show();
    QWidget* opened = nullptr;
    whenModalOpens([&](QWidget* modal) {
        opened = modal;
        // -1 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so the dialog closes with
        // neither of the two usual results.
        if (modal) static_cast<QDialog*>(modal)->done(-1);
    });
    QtMessageCapture log;
    w.showLogin();
    EXPECT_EQ(opened, &w.loginDialog());
    EXPECT_EQ(w.currentPage(), MainWindow::AccountPage);
    EXPECT_EQ(log.startingWith("login dialog closed").size(), 1);
}

// Two rounds on one button: cancelling must leave both the file and the button alone, and
// confirming must delete the file and disable the button. A press on a menu label then enables it
// again.
TEST_F(SettingWindowTest, ClearingLearnedWordsAsksFirstAndStaysDisabledUntilTheNextPage) {
    const std::string userDict = home_.home() + "/.config/wenlora/userdict.bin";
    MainWindow& w = window();
    // Written after the window is built, so the click has to find the file on disk at that moment.
    ASSERT_TRUE(wenlora::testing::writeFile(userDict, "learned"));
    auto* clear = find<QPushButton>("pushButton_2");

    whenModalOpens([](QWidget* modal) { pressButton(modal, "pushButton_3"); });  // "取消"
    clear->click();
    EXPECT_TRUE(wenlora::testing::fileExists(userDict));
    EXPECT_TRUE(clear->isEnabled());

    whenModalOpens([](QWidget* modal) {
        EXPECT_NE(qobject_cast<SureDialog*>(modal), nullptr);
        pressButton(modal, "pushButton_2");  // "确定"
    });
    clear->click();
    EXPECT_FALSE(wenlora::testing::fileExists(userDict));
    EXPECT_FALSE(clear->isEnabled());
    pressMenu(MainWindow::HotkeyPage);
    EXPECT_TRUE(clear->isEnabled());
    (void)w;
}

// A learned-word file that cannot be deleted (a folder in its place) is told,
// and the button stays for another try.
TEST_F(SettingWindowTest, ClearingLearnedWordsThatCannotBeDeletedSaysSo) {
    const std::string userDict = home_.home() + "/.config/wenlora/userdict.bin";
    // A folder with something in it can be removed neither by unlink nor by rmdir, so the deletion
    // fails whatever the user's rights are.
    ASSERT_TRUE(wenlora::testing::makeDirs(userDict + "/in-the-way"));
    MainWindow& w = window();
    auto* clear = find<QPushButton>("pushButton_2");
    // Two dialogs come one after the other: the question, then the notice of failure. This
    // zero-delay answer is due before the first 10 ms tick of ModalNotices, so the question is
    // closed before the collector looks and messages()[0] is the failure.
    whenModalOpens([](QWidget* modal) { pressButton(modal, "pushButton_2"); });  // "确定"
    ModalNotices notices;
    clear->click();
    ASSERT_TRUE(notices.waitFor(1));
    EXPECT_TRUE(notices.messages()[0].contains("未能清空")) << notices.messages()[0].toStdString();
    EXPECT_TRUE(notices.messages()[0].contains(QString::fromStdString(userDict)));
    EXPECT_TRUE(clear->isEnabled());
    (void)w;
}

TEST_F(SettingWindowTest, CustomPhrasesReachTheFileAtOnce) {
    MainWindow& w = window();
    const std::string phrases = home_.home() + "/.config/wenlora/usercustom.bin";
    emit w.phraseEditor()->newUserDict("wl", "2", "文乐");
    // The title row counts too: 2 means one phrase, and that phrase is row 1.
    ASSERT_EQ(w.phraseTable()->rowCount(), 2);
    const std::string bytes = wenlora::testing::readFile(phrases);
    // Skips the two bytes of the mark and counts 16-bit units: "wl=2,文乐\n" is 8 units, so the file
    // has 18 bytes and (18 - 2) / 2 = 8. The units are read in the host's byte order, which must
    // be little-endian to match the file.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                            static_cast<int>(bytes.size() - 2) / 2);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(text, "wl=2,文乐\n");

    // Removing the last phrase leaves a file with just the mark, not an empty or absent one.
    emit w.phraseTable()->deleteClicked(1);
    EXPECT_EQ(w.phraseTable()->rowCount(), 1);
    EXPECT_EQ(wenlora::testing::readFile(phrases), "\xFF\xFE");
}

// Every change to the phrases that does not reach the file is told, and the
// table goes back to what the file holds; a file that cannot be read is
// never replaced.
TEST_F(SettingWindowTest, PhraseChangesTheFileRefusesAreToldAndNotShown) {
    const std::string folder = home_.home() + "/.config/wenlora";
    const std::string phrases = folder + "/usercustom.bin";
    ASSERT_TRUE(wenlora::testing::makeDirs(folder));
    // Two stored phrases, so the table has three rows with its title. The same bytes are compared
    // at the end to show that no refused change altered the file.
    const std::string stored = utf16("ab=1,甲\ncd=2,乙\n");
    ASSERT_TRUE(wenlora::testing::writeFile(phrases, stored));
    MainWindow& w = window();
    CustomTable* table = w.phraseTable();
    ASSERT_EQ(table->rowCount(), 3);

    // The chmod() calls below refuse nothing to a process that passes by permission bits, as root
    // normally does, so the test stops unless checks.ok() holds.
    wenlora::testing::ScopedPermissionChecks checks;
    ASSERT_TRUE(checks.ok());
    // The folder loses its write bit while the file keeps its own mode: reading still works, but
    // no entry can be created or renamed here. The expected refusals thus rest on a save that goes
    // through a new entry in the folder, not one that writes the file in place.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ModalNotices notices;
    emit w.phraseEditor()->newUserDict("ef", "3", "丙");
    // The row takes code, phrase, position, while newUserDict() takes code, position, phrase.
    // Mixing up the two orders would put the phrase where the number belongs.
    table->updateRowContent(1, {"xy", "丁", "4"});
    emit table->deleteClicked(2);
    // Adding, editing and deleting each fail once, which makes three notices.
    ASSERT_TRUE(notices.waitFor(3));
    for (const QString& message : notices.messages()) {
        EXPECT_TRUE(message.startsWith("自定义短语未能保存，无法写入")) << message.toStdString();
    }
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(1, 0)->text(), "ab");
    EXPECT_EQ(table->item(2, 1)->text(), "乙");
    // Writable again, so that the next refusal can come from the unreadable file alone.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(wenlora::testing::readFile(phrases), stored);

    // Now the file cannot be read but its folder can be written, so replacing it would succeed.
    // The table shows no phrases at this point, and saving "ef" from that state would wipe out the
    // two stored ones.
    ASSERT_EQ(::chmod(phrases.c_str(), 0), 0);
    table->refresh();
    EXPECT_EQ(table->rowCount(), 1);
    emit w.phraseEditor()->newUserDict("ef", "3", "丙");
    ASSERT_TRUE(notices.waitFor(4));
    // The collector keeps earlier messages, so the fourth notice of the test has index 3.
    EXPECT_TRUE(notices.messages()[3].startsWith("自定义短语未能保存，无法读取")) << notices.messages()[3].toStdString();
    EXPECT_EQ(table->rowCount(), 1);
    ASSERT_EQ(::chmod(phrases.c_str(), 0600), 0);
    EXPECT_EQ(wenlora::testing::readFile(phrases), stored);
}

TEST_F(SettingWindowTest, BackupWithNothingChosenOnlySaysSo) {
    MainWindow& w = window();
    for (const char* box : {"checkBox_28", "checkBox_29", "checkBox_30"})
        find<QAbstractButton>(box)->setChecked(false);
    QString message;
    // An ASSERT in the lambda leaves just the lambda. `message` then stays empty and the
    // comparison after the call fails.
    whenModalOpens([&](QWidget* modal) {
        ASSERT_NE(modal, nullptr);
        if (auto* label = modal->findChild<QLabel*>("label_3")) message = label->text();
        static_cast<QDialog*>(modal)->done(0);
    });
    // Called by name instead of through a click, so the test does not depend on the button being
    // enabled, which a login does.
    QMetaObject::invokeMethod(&w, "on_pushButton_13_clicked");
    EXPECT_EQ(message, "请选择您需要备份的用户数据");
    EXPECT_TRUE(w.syncDialog().isHidden());
}

TEST_F(SettingWindowTest, SuccessfulSyncStoresItsTime) {
    MainWindow& w = window();
    // Result 2 is stored as the download time and shown in label_39. Result 1 belongs to the
    // upload time, and with false it must leave that time unset.
    emit w.syncDialog().upload_result(2, true);
    const std::string stored = moduleText("user_info", "download_last_time");
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(stored), "yyyy-MM-dd HH:mm:ss").isValid()) << stored;
    EXPECT_EQ(find<QLabel>("label_39")->text(), "最新恢复: " + QString::fromStdString(stored));
    emit w.syncDialog().upload_result(1, false);
    // Empty text differs from "<missing>" in moduleText(): the key is in the file, without a
    // value.
    EXPECT_EQ(moduleText("user_info", "upload_last_time"), "");
}

// The list goes from {7, 30} to {12, 30}: 12 is reported as added, 7 as deleted with its file
// moved to the backup folder, and 30 stays untouched.
TEST_F(SettingWindowTest, ReplacedDictionaryListIsReconciledWithTheModule) {
    const std::string folder = home_.home() + "/.config/wenlora/celldcits";
    ASSERT_TRUE(wenlora::testing::makeDirs(folder));
    ASSERT_TRUE(wenlora::testing::writeFile(folder + "/7.bin", "dictionary"));
    ASSERT_TRUE(wenlora::testing::writeFile(folder + "/30.bin", "dictionary"));
    writeSettings("[celldict_set]\n7=\"10,old\"\n30=\"20,kept\"\n");
    MainWindow& w = window();
    // The window has to read the old list before the file is replaced, or there would be nothing
    // to compare the new one with.
    ASSERT_EQ(w.categoryTable()->getUserDict().size(), 2);

    // A login swaps in the account's settings file.
    writeSettings("[celldict_set]\n12=\"5,new\"\n30=\"20,kept\"\n");
    QtMessageCapture log;
    emit w.loginDialog().loginSuccess("nick");
    EXPECT_FALSE(wenlora::testing::fileExists(folder + "/7.bin")) << "no longer loaded";
    EXPECT_TRUE(wenlora::testing::fileExists(home_.home() + "/.config/wenlora/celldcits.bak/7.bin"))
        << "but kept for when its list comes back";
    EXPECT_TRUE(wenlora::testing::fileExists(folder + "/30.bin"));
    ASSERT_EQ(log.startingWith("cell dict changed, value=").size(), 1);
    const QString changes = log.startingWith("cell dict changed, value=").first();
    // Both changes travel in one log line, the addition ahead of the deletion.
    EXPECT_LT(changes.indexOf("\"12\", \"addRes\""), changes.indexOf("\"7\", \"delRes\"")) << changes.toStdString();
    EXPECT_EQ(find<QLabel>("label_36")->text(), "已登录");
    EXPECT_EQ(find<QLabel>("label_38")->text(), "nick");
    EXPECT_EQ(find<QPushButton>("pushButton_11")->text(), "退出登录");
    EXPECT_TRUE(find<QPushButton>("pushButton_13")->isEnabled());
}

TEST_F(SettingWindowTest, DeletingADictionaryKeepsOnesInstalledSinceTheTableWasRead) {
    const std::string folder = home_.home() + "/.config/wenlora/celldcits";
    ASSERT_TRUE(wenlora::testing::makeDirs(folder));
    ASSERT_TRUE(wenlora::testing::writeFile(folder + "/1000.bin", "test words"));
    writeSettings("[celldict_set]\n1000=\"1,test\"\n");
    MainWindow& w = window();
    // A download in the browser that ended after the browser was closed.
    AppConfiguration browser;
    // Written through a second AppConfiguration after the window has read its table, so the
    // window's rows know just 1000.
    QMap<QString, QVariant> installed{{"1001", QVariant(QString("2,地理名词"))}};
    browser.setCellDicts(installed, false);
    ASSERT_TRUE(wenlora::testing::writeFile(folder + "/1001.bin", "place names"));

    // Row 1 is dictionary 1000, below the title. Writing the table's remaining rows back as the
    // whole list would lose 1001, so the deletion has to take out the one key.
    emit w.categoryTable()->deleteClicked(1);
    EXPECT_EQ(moduleText("celldict_set", "1000"), "<missing>");
    EXPECT_NE(moduleText("celldict_set", "1001"), "<missing>") << "still listed, so it can still be removed";
    EXPECT_FALSE(wenlora::testing::fileExists(folder + "/1000.bin"));
    EXPECT_TRUE(wenlora::testing::fileExists(folder + "/1001.bin"));
}

// A list that cannot be saved is told, and the dictionary it still lists
// stays in the folder (the module keeps it loaded).
TEST_F(SettingWindowTest, ADictionaryListThatCannotBeSavedIsToldAndKept) {
    const std::string folder = home_.home() + "/.config/wenlora/celldcits";
    ASSERT_TRUE(wenlora::testing::makeDirs(folder));
    ASSERT_TRUE(wenlora::testing::writeFile(folder + "/1000.bin", "test words"));
    writeSettings("[celldict_set]\n1000=\"1,test\"\n");
    MainWindow& w = window();
    // Locked after the window is built, so that start-up can still use the settings file and the
    // first refusal is the save made by the deletion.
    ASSERT_TRUE(wenlora::testing::makeUnwritable(settingsPath()));
    ModalNotices notices;
    emit w.categoryTable()->deleteClicked(1);
    ASSERT_TRUE(notices.waitFor(1));
    EXPECT_TRUE(notices.messages()[0].startsWith("设置未能保存")) << notices.messages()[0].toStdString();
    EXPECT_EQ(wenlora::testing::readFile(folder + "/1000.bin"), "test words");
}

}  // namespace
