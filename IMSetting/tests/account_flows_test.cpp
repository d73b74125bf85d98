// Login, logout and restore as the main window drives them, against the
// local online service with its injected failures and delays, and no input
// method module running: what the user installed is still there afterwards.
#include <unistd.h>

#include <filesystem>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <nubi/NubiApi.h>

#include "accounts_test_support.h"
#include "customtable.h"
#include "setting_window_fixture.h"
#include "userlogindialog.h"
#include "useruploaddialog.h"

using wenlora::testing::fileExists;
using wenlora::testing::readFile;
using wenlora::testing::ScopedEnv;
using wenlora::testing::writeFile;

namespace {

const char* const kPhone = "13800138000";
const char* const kPassword = "abc123xyz";
const char* const kLocalDict = "北京\t1\n";     // 1000.bin, installed before any login
const char* const kAccountDict = "上海\t1\n";   // 1001.bin, the account's

// Runs `answer` once `dialog` is the open modal window. Polls from the
// event loop rather than waiting in a loop of its own, so a modal window
// opened before it can still close.
void whenDialogOpens(QWidget* dialog, std::function<void()> answer) {
    auto* poll = new QTimer(dialog);
    QObject::connect(poll, &QTimer::timeout, [poll, dialog, answer] {
        if (QApplication::activeModalWidget() != dialog) return;
        // Stopped before the answer, which may itself run the event loop (qWaitFor does); a live
        // timer would fire in there and answer the same dialog twice.
        poll->stop();
        poll->deleteLater();
        answer();
    });
    poll->start(10);
}

// Fixture with two dictionaries in the service's catalogue: 1000 is installed locally, 1001 is
// listed only in the account's backup. Which of the two is listed and on disk therefore tells
// whose list is in effect.
class AccountFlows : public SettingWindowTest {
protected:
    void SetUp() override {
        SettingWindowTest::SetUp();
        ASSERT_TRUE(accounts_test::seedCatalogue(service_.path(), {{"1000", "测试词库", "12", kLocalDict},
                                                                   {"1001", "地理名词", "12", kAccountDict}}));
        ASSERT_TRUE(accounts_test::registerAccount(service_.path(), kPhone, kPassword));
        // The account's backup lists its own dictionary.
        std::string errmsg;
        // Logs in through NubiApi, not the dialog. The settings written next are what the upload
        // saves, so the backup lists 1001 alone; the local list with 1000 has to be written after
        // the upload, or the backup would hold it instead.
        ASSERT_EQ(NubiApi::accountLogin(kPhone, kPassword, errmsg), 0);
        writeSettings("[celldict_set]\n1001=\"2,\\x5730\\x7406\\x540d\\x8bcd\"\n");
        ASSERT_EQ(NubiApi::uploadUserdata({ZU_ACCOUNT_RES_IMECONFIG}, errmsg), 0) << errmsg;
        ASSERT_EQ(NubiApi::accountLogout(errmsg), 0);
        // What the user has installed locally.
        writeSettings("[celldict_set]\n1000=\"1,\\x6d4b\\x8bd5\\x8bcd\\x5e93\"\n");
        ASSERT_TRUE(wenlora::testing::makeDirs(folder()));
        ASSERT_TRUE(writeFile(dictFile("1000"), kLocalDict));
    }
    void TearDown() override {
        // Without a limit, and back at once if the thread is not running: no login is still at
        // work when the base fixture cleans up.
        window().loginDialog().findChild<QThread*>("loginThread")->wait();
        SettingWindowTest::TearDown();
    }

    std::string folder() const { return home_.home() + "/.config/wenlora/celldcits"; }
    std::string dictFile(const char* id) const { return folder() + "/" + id + ".bin"; }
    // Where a dictionary file is kept while the other side's list is in effect.
    std::string parkedFile(const char* id) const { return home_.home() + "/.config/wenlora/celldcits.bak/" + id + ".bin"; }
    QStringList listed() const {
        QSettings file(QString::fromStdString(settingsPath()), QSettings::IniFormat);
        file.beginGroup("celldict_set");
        return file.childKeys();
    }
    QStringList tableIds() {
        QStringList ids;
        for (const UserDict& dict : window().categoryTable()->getUserDict()) ids << dict.key;
        return ids;
    }
    QString accountState() { return find<QLabel>("label_36")->text(); }

    // Returns right after the click, with the login still to finish. Callers wait for the outcome
    // they expect, which lets the failure test use it too.
    void logIn() {
        UserLoginDialog& dialog = window().loginDialog();
        dialog.clear();
        dialog.findChild<QLineEdit*>("lineEdit")->setText(kPhone);
        dialog.findChild<QLineEdit*>("lineEdit_2")->setText(kPassword);
        dialog.findChild<QPushButton*>("pushButton")->click();
    }
    void logOut() {
        window().loginDialog().logout();
        ASSERT_TRUE(accounts_test::waitUntil([&] { return accountState() == "未登录"; }));
    }

    wenlora::testing::TempDir service_{"wenlora-service"};
    // Declared after service_ because it needs its path: members are built in this order and
    // destroyed in reverse, so the directory outlives the variable that points to it.
    ScopedEnv serviceEnv_{"WENLORA_SERVICE_DIR", service_.path()};
};

// 1000 is listed first, login replaces it by 1001 and logout brings 1000 back. Each time, the
// dictionary that leaves the list must turn up in the parked folder with its content unchanged.
TEST_F(AccountFlows, LoginAndLogoutSwitchTheDictionariesWithoutLosingAny) {
    MainWindow& w = window();
    ASSERT_EQ(tableIds(), QStringList({"1000"}));
    logIn();
    ASSERT_TRUE(accounts_test::waitUntil([&] { return accountState() == "已登录"; }));
    EXPECT_EQ(tableIds(), QStringList({"1001"}));
    EXPECT_FALSE(fileExists(dictFile("1000"))) << "not loaded while the account's list is in effect";
    EXPECT_EQ(readFile(parkedFile("1000")), kLocalDict) << "but kept";
    // The table has switched by now, but the file can arrive later, so this check needs a wait of
    // its own.
    ASSERT_TRUE(accounts_test::waitUntil([&] { return fileExists(dictFile("1001")); }))
        << "the account's dictionary is fetched by the settings program itself";
    EXPECT_EQ(readFile(dictFile("1001")), kAccountDict);

    logOut();
    EXPECT_EQ(listed(), QStringList({"1000"}));
    EXPECT_EQ(tableIds(), QStringList({"1000"}));
    EXPECT_EQ(readFile(dictFile("1000")), kLocalDict);
    EXPECT_FALSE(fileExists(dictFile("1001")));
    EXPECT_EQ(readFile(parkedFile("1001")), kAccountDict) << "ready for the next login";
    (void)w;
}

// A logout that cannot put the user's own files back says where, and the
// account stays signed in until a logout can.
TEST_F(AccountFlows, ALogoutThatCannotPutTheFilesBackSaysSoAndStaysSignedIn) {
    const std::string userDict = home_.home() + "/.config/wenlora/userdict.bin";
    ASSERT_TRUE(writeFile(userDict, "my words"));
    logIn();
    ASSERT_TRUE(accounts_test::waitUntil([&] { return accountState() == "已登录"; }));
    ::unlink(userDict.c_str());
    // A directory with something in it now stands at the file's path; a rename cannot put a file
    // over it, so the logout must fail.
    ASSERT_TRUE(wenlora::testing::makeDirs(userDict + "/in-the-way"));

    ModalNotices notices;
    // Not logOut(), which waits for "未登录", the state that must not come here.
    window().loginDialog().logout();
    ASSERT_TRUE(notices.waitFor(1));
    EXPECT_TRUE(notices.messages()[0].contains("userdict.bin")) << notices.messages()[0].toStdString();
    EXPECT_EQ(accountState(), "已登录");
    EXPECT_FALSE(NubiConfig::getNickname().empty());
    EXPECT_EQ(find<QPushButton>("pushButton_11")->text(), "退出登录");

    // A count above zero shows that the failed logout left the obstacle in place. With it gone the
    // second logout can succeed, and "my words" must have survived the first attempt.
    ASSERT_GT(std::filesystem::remove_all(userDict), 0u);
    logOut();
    EXPECT_EQ(readFile(userDict), "my words");
    EXPECT_TRUE(NubiConfig::getNickname().empty());
}

// A restore whose list holds a dictionary whose file is gone fetches it, as
// the browser would offer it.
TEST_F(AccountFlows, ARestoreFetchesAListedDictionaryWhoseFileIsGone) {
    logIn();
    ASSERT_TRUE(accounts_test::waitUntil([&] { return accountState() == "已登录"; }));
    ASSERT_TRUE(accounts_test::waitUntil([&] { return fileExists(dictFile("1001")); }));
    // The settings still list 1001 while its file is missing. The wait above keeps the login's own
    // download from bringing the file back after this.
    ASSERT_EQ(::unlink(dictFile("1001").c_str()), 0);
    for (const char* box : {"checkBox_16", "checkBox_18"}) find<QAbstractButton>(box)->setChecked(false);
    find<QAbstractButton>("checkBox_21")->setChecked(true);
    UserUploadDialog& sync = window().syncDialog();
    // Both answers are set up before the slot is invoked, because the slot opens the question and
    // is not expected to return until it is answered.
    whenModalOpens([&](QWidget* question) { pressButton(question, "pushButton_2"); });  // "确认恢复"
    whenDialogOpens(&sync, [&] {
        QLabel* outcome = sync.findChild<QLabel*>("label_6");
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->text() == "账号同步成功"; }, 10000));
        sync.findChild<QPushButton*>("pushButton")->click();
    });
    QMetaObject::invokeMethod(&window(), "on_pushButton_12_clicked");
    ASSERT_TRUE(accounts_test::waitUntil([&] { return fileExists(dictFile("1001")); }));
    EXPECT_EQ(readFile(dictFile("1001")), kAccountDict);
    sync.findChild<QThread*>("uploadThread")->wait();
}

TEST_F(AccountFlows, AFailedDownloadAtLoginIsAFailedLoginThatTouchesNothing) {
    const struct {
        const char* inject;
        const char* text;
    } cases[] = {{"downloadUserdata=-3", "账号数据下载失败，请稍后重试"},
                 {"downloadUserdata=-2", "当前网络不可用"}};
    MainWindow& w = window();
    const std::string settingsBefore = readFile(settingsPath());
    QLabel* error = w.loginDialog().findChild<QLabel*>("label_5");
    for (const auto& c : cases) {
        // Lasts for one pass, so the login after the loop runs without an injected failure.
        ScopedEnv inject("WENLORA_NUBI_INJECT", c.inject);
        logIn();
        // A visible message alone does not mean the login is over. Once the thread has stopped as
        // well, it can change nothing during the comparisons below, and the next pass starts from
        // rest.
        ASSERT_TRUE(accounts_test::waitUntil([&] {
            return !error->isHidden() && !w.loginDialog().findChild<QThread*>("loginThread")->isRunning();
        })) << c.inject;
        // Delivers what the thread queued for the window before it ended, so that a late change of
        // state would be seen.
        QCoreApplication::processEvents();
        EXPECT_EQ(error->text(), c.text) << c.inject;
        EXPECT_NE(accountState(), "已登录") << c.inject;
        EXPECT_FALSE(find<QPushButton>("pushButton_13")->isEnabled()) << c.inject << ": nothing to back up";
        EXPECT_EQ(readFile(settingsPath()), settingsBefore) << c.inject;
        EXPECT_EQ(readFile(dictFile("1000")), kLocalDict) << c.inject;
        EXPECT_EQ(tableIds(), QStringList({"1000"})) << c.inject;
        EXPECT_TRUE(NubiConfig::getNickname().empty()) << c.inject;
    }
    // The account's saved settings were not overwritten on the way.
    logIn();
    ASSERT_TRUE(accounts_test::waitUntil([&] { return accountState() == "已登录"; }));
    // 1001 comes from the backup made in SetUp. Had a failed login uploaded the local list, 1000
    // would be here instead.
    EXPECT_EQ(listed(), QStringList({"1001"}));
}

TEST_F(AccountFlows, ARestoreIsAppliedHoweverItsDialogIsClosed) {
    // The first case waits for success and then closes; the second closes at once, while the
    // delayed download runs; the last two report the time-out first and differ in how they are
    // closed. atOnce is not looked at when timeOut is set.
    const struct {
        const char* name;
        const char* inject;
        bool timeOut;      // the 60 s limit passes before the answer
        bool closeByTitle; // else "确定"
        bool atOnce;       // closed while the restore still runs
    } cases[] = {{"closed by its title bar", "", false, true, false},
                 {"closed by its title bar while it runs", "downloadUserdata@500", false, true, true},
                 {"answered after the time-out, closed by 确定", "downloadUserdata@500", true, false, false},
                 {"answered after the time-out, closed by its title bar", "downloadUserdata@500", true, true, false}};
    MainWindow& w = window();
    logIn();
    ASSERT_TRUE(accounts_test::waitUntil([&] { return accountState() == "已登录"; }));
    ASSERT_TRUE(accounts_test::waitUntil([&] { return fileExists(dictFile("1001")); }));
    for (const char* box : {"checkBox_16", "checkBox_18"}) find<QAbstractButton>(box)->setChecked(false);
    find<QAbstractButton>("checkBox_21")->setChecked(true);
    UserUploadDialog& sync = w.syncDialog();

    for (const auto& c : cases) {
        // The user removes the account's dictionary, then restores the
        // account's settings, which list it.
        emit w.categoryTable()->deleteClicked(1);
        // Entry and file must both be gone, or the checks after the restore would pass on what the
        // login or the previous case left.
        ASSERT_TRUE(listed().isEmpty()) << c.name;
        ASSERT_FALSE(fileExists(dictFile("1001"))) << c.name;

        ScopedEnv inject("WENLORA_NUBI_INJECT", c.inject);
        QString warning;
        whenModalOpens([&](QWidget* question) {
            ASSERT_NE(question, nullptr);
            if (auto* label = question->findChild<QLabel*>("label_3")) warning = label->text();
            pressButton(question, "pushButton_2");  // "确认恢复"
        });
        whenDialogOpens(&sync, [&] {
            QLabel* outcome = sync.findChild<QLabel*>("label_6");
            if (c.timeOut) {
                // Calls the slot directly instead of waiting 60 s; the delayed answer is meant to
                // come after it.
                QMetaObject::invokeMethod(&sync, "upload_timeout");
            } else if (!c.atOnce) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->text() == "账号同步成功"; }, 10000));
            }
            if (c.closeByTitle) {
                sync.close();
            } else {
                sync.findChild<QPushButton*>("pushButton")->click();
            }
        });
        QMetaObject::invokeMethod(&w, "on_pushButton_12_clicked");
        EXPECT_TRUE(warning.contains("云端覆盖")) << warning.toStdString();

        ASSERT_TRUE(accounts_test::waitUntil([&] { return tableIds() == QStringList({"1001"}); })) << c.name;
        EXPECT_NE(moduleText("user_info", "download_last_time"), "<missing>") << c.name;
        ASSERT_TRUE(accounts_test::waitUntil([&] { return fileExists(dictFile("1001")); })) << c.name;
        EXPECT_EQ(readFile(dictFile("1001")), kAccountDict) << c.name;
        // The callback has already closed the dialog, so being visible means that the late answer
        // opened it again. hide() puts it away for the next case.
        if (c.timeOut) {
            EXPECT_TRUE(sync.isVisible()) << c.name << ": the late result is shown";
            EXPECT_EQ(sync.findChild<QLabel*>("label_6")->text(), "账号同步成功") << c.name;
            sync.hide();
        }
        // Waits while inject is still set, so the environment does not change under a running
        // restore and the next case finds the thread idle.
        sync.findChild<QThread*>("uploadThread")->wait();
    }
}

}  // namespace
