// Signing in and out through the login dialog, against the local service.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <nubi/NubiApi.h>

#include "accounts_test_support.h"
#include "loginthread.h"
#include "userlogindialog.h"

using accounts_test::child;
using accounts_test::PrivateService;
using accounts_test::waitUntil;
using wenlora::testing::ScopedEnv;

namespace {

// Drives the login dialog through its own widgets and checks the messages, the configuration files
// and whether the service still has a user signed in. The login runs on the dialog's LoginThread
// and its result arrives through the event loop, so tests wait with waitUntil or process events
// before they look. A success moves the user's files to .bak and brings the account's; a logout, a
// failed download or a success that comes too late puts them back. WENLORA_NUBI_INJECT makes a
// named service call fail or finish late while a ScopedEnv lives.
const char* const kPhone = "13800138000";
const char* const kPassword = "abc123xyz";

// The service is declared before the dialog, so the dialog and its worker are gone before the
// service is.
class Login : public ::testing::Test {
protected:
    void SetUp() override {
        // The account must exist on the service before a test signs in.
        ASSERT_TRUE(accounts_test::registerAccount(service.serviceDir(), kPhone, kPassword));
        // The widgets are found by object name, so a renamed widget in the dialog breaks the tests
        // here.
        number = child<QLineEdit>(dialog, "lineEdit");
        password = child<QLineEdit>(dialog, "lineEdit_2");
        numberError = child<QLabel>(dialog, "label_3");
        error = child<QLabel>(dialog, "label_5");
        overlay = child<QWidget>(dialog, "widget");
        worker = child<LoginThread>(dialog, "loginThread");
    }
    void TearDown() override {
        // The worker must have ended before the dialog that holds it is destroyed. The events are
        // processed after that, so that a result still queued is delivered while the dialog and
        // the service exist.
        if (worker) worker->wait();
        QCoreApplication::processEvents();
    }
    void put(const std::string& name, const std::string& text) {
        ASSERT_TRUE(wenlora::testing::makeDirs(service.home() + "/.config/wenlora"));
        ASSERT_TRUE(wenlora::testing::writeFile(service.configFile(name), text));
    }
    std::string read(const std::string& name) { return wenlora::testing::readFile(service.configFile(name)); }
    bool has(const std::string& name) { return wenlora::testing::fileExists(service.configFile(name)); }
    // The account's backup on the service holds `account` versions of the files.
    void backUpAccountFiles() {
        std::string errmsg;
        // Signs in through the API and not the dialog, so no files are moved aside here.
        ASSERT_EQ(NubiApi::accountLogin(kPhone, kPassword, errmsg), 0);
        // These files are written where the user's own belong and stay there after the upload. A
        // test must call putOwnFiles afterwards, not before.
        put("usercustom.bin", "account phrases");
        put("userdict.bin", "account words");
        put("inputmethod.ini", "[common]\naccount=1\n");
        ASSERT_EQ(NubiApi::uploadUserdata({ZU_ACCOUNT_RES_USERDICT, ZU_ACCOUNT_RES_USERCUSTOM,
                                           ZU_ACCOUNT_RES_IMECONFIG}, errmsg), 0) << errmsg;
        // Signed out again, so that the dialog's login starts from a clean state.
        ASSERT_EQ(NubiApi::accountLogout(errmsg), 0);
    }
    void putOwnFiles() {
        put("usercustom.bin", "my phrases");
        put("userdict.bin", "my words");
        put("inputmethod.ini", "[common]\nmine=1\n");
    }
    void typeAndLogin(const QString& phone, const QString& secret) {
        number->setText(phone);
        password->setText(secret);
        // The click returns while the login is still running on the worker.
        child<QPushButton>(dialog, "pushButton")->click();
    }

    PrivateService service;
    UserLoginDialog dialog;
    // Set in SetUp; the dialog owns the widgets and the worker.
    QLineEdit* number;
    QLineEdit* password;
    QLabel* numberError;
    QLabel* error;
    QWidget* overlay;
    LoginThread* worker;
};

TEST_F(Login, SuccessBringsTheAccountsFilesAndLogoutTheUsersBack) {
    backUpAccountFiles();
    putOwnFiles();
    QSignalSpy success(&dialog, &UserLoginDialog::loginSuccess);
    accounts_test::LogCapture log;
    dialog.show();
    typeAndLogin(kPhone, kPassword);
    // Holds right after the click, because the result cannot be handled before the event loop runs
    // again.
    EXPECT_TRUE(overlay->isVisible());
    ASSERT_TRUE(waitUntil([&] { return success.count() == 1; }));
    EXPECT_EQ(success[0][0].toString().toStdString(), NubiConfig::getNickname());
    EXPECT_FALSE(success[0][0].toString().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(read("usercustom.bin"), "account phrases");
    EXPECT_EQ(read("userdict.bin"), "account words");
    EXPECT_EQ(read("usercustom.bin.bak"), "my phrases");
    EXPECT_EQ(read("userdict.bin.bak"), "my words");
    EXPECT_EQ(read("inputmethod.ini.bak"), "[common]\nmine=1\n");
    // The password must not turn up in a captured log line.
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();

    QSignalSpy loggedOut(&dialog, &UserLoginDialog::logoutNotify);
    dialog.logout();
    ASSERT_TRUE(waitUntil([&] { return loggedOut.count() == 1; }));
    // 0 reports that the logout worked.
    EXPECT_EQ(loggedOut[0][0].toInt(), 0);
    EXPECT_EQ(read("usercustom.bin"), "my phrases");
    EXPECT_EQ(read("userdict.bin"), "my words");
    EXPECT_EQ(read("inputmethod.ini"), "[common]\nmine=1\n");
    // The backups are moved back and not copied: one left behind could be mistaken for the user's
    // files later.
    EXPECT_FALSE(has("usercustom.bin.bak"));
    EXPECT_TRUE(NubiConfig::getNickname().empty()) << "signed out on the service too";
}

TEST_F(Login, AFailedDownloadOfTheAccountsDataIsAFailedLogin) {
    backUpAccountFiles();
    putOwnFiles();
    // Code -2 gets the text for a missing network; the other two share the general download
    // message.
    const struct {
        const char* inject;
        const char* text;
    } cases[] = {{"downloadUserdata=-3", "账号数据下载失败，请稍后重试"},
                 {"downloadUserdata=-2", "当前网络不可用"},
                 {"downloadUserdata=100020", "账号数据下载失败，请稍后重试"}};
    QSignalSpy success(&dialog, &UserLoginDialog::loginSuccess);
    dialog.show();
    for (const auto& c : cases) {
        // Lives for one round of the loop, so the login after the loop runs without a fault.
        ScopedEnv inject("WENLORA_NUBI_INJECT", c.inject);
        // Hides the message of the round before, which would otherwise end the wait below at once.
        dialog.clear();
        typeAndLogin(kPhone, kPassword);
        // The message alone is not enough: a new login is refused while the worker still runs, and
        // the next round starts one.
        ASSERT_TRUE(waitUntil([&] { return error->isVisible() && !worker->isRunning(); })) << c.inject;
        QCoreApplication::processEvents();
        EXPECT_EQ(error->text(), c.text) << c.inject;
        EXPECT_EQ(success.count(), 0) << c.inject;
        EXPECT_TRUE(dialog.isVisible()) << c.inject;
        EXPECT_EQ(read("usercustom.bin"), "my phrases") << c.inject;
        EXPECT_EQ(read("userdict.bin"), "my words") << c.inject;
        EXPECT_EQ(read("inputmethod.ini"), "[common]\nmine=1\n") << c.inject;
        EXPECT_FALSE(has("inputmethod.ini.bak")) << c.inject;
        // The sign-in itself had worked and only the download failed, so the dialog has to sign
        // out again.
        EXPECT_TRUE(NubiConfig::getNickname().empty()) << c.inject << ": signed out again";
    }

    // Once the download works, the same login goes through.
    dialog.clear();
    typeAndLogin(kPhone, kPassword);
    ASSERT_TRUE(waitUntil([&] { return success.count() == 1; }));
    EXPECT_EQ(read("usercustom.bin"), "account phrases");
    EXPECT_EQ(read("usercustom.bin.bak"), "my phrases");
}

TEST_F(Login, AnAccountWithoutBackupStartsFromTheDefaults) {
    putOwnFiles();
    QSignalSpy success(&dialog, &UserLoginDialog::loginSuccess);
    typeAndLogin(kPhone, kPassword);
    ASSERT_TRUE(waitUntil([&] { return success.count() == 1; }));
    // Nothing was backed up for this account, so there is no file to bring; the user's phrases are
    // set aside all the same.
    EXPECT_FALSE(has("usercustom.bin"));
    EXPECT_EQ(read("usercustom.bin.bak"), "my phrases");
}

TEST_F(Login, FilesThatCannotBeMovedAsideUndoTheLogin) {
    putOwnFiles();
    // A folder with something in it stands where the backup of userdict.bin should go, and a file
    // cannot be renamed over that.
    ASSERT_TRUE(wenlora::testing::makeDirs(service.configFile("userdict.bin.bak/in-the-way")));
    QSignalSpy success(&dialog, &UserLoginDialog::loginSuccess);
    dialog.show();
    typeAndLogin(kPhone, kPassword);
    ASSERT_TRUE(waitUntil([&] { return error->isVisible(); }));
    EXPECT_EQ(error->text(), "登录异常");
    EXPECT_EQ(success.count(), 0);
    // usercustom.bin itself can be moved aside, so a login that stops at the other file must leave
    // it in its old place.
    EXPECT_EQ(read("usercustom.bin"), "my phrases");
    EXPECT_EQ(read("userdict.bin"), "my words");
    EXPECT_TRUE(NubiConfig::getNickname().empty());
}

TEST_F(Login, InputIsCheckedBeforeTheServiceIsAsked) {
    dialog.show();
    // Both fields are checked in one go, so both messages appear together.
    typeAndLogin("", "");
    EXPECT_EQ(numberError->text(), "手机号不能为空");
    EXPECT_EQ(error->text(), "密码不能为空");
    EXPECT_TRUE(numberError->isVisible());
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(worker->isRunning());

    // Ten digits, one too few. The number is complained about and the message about the password
    // from before goes away.
    typeAndLogin("1380013800", "x");
    EXPECT_EQ(numberError->text(), "手机号格式不正确");
    EXPECT_FALSE(error->isVisible());
    EXPECT_FALSE(worker->isRunning());

    number->clear();
    // Typed keys pass the validator one at a time. After the first 1, the keys 2, a and 1 are
    // refused; 3 makes 13 and the rest follows up to eleven digits, after which the three 9s are
    // refused.
    QTest::keyClicks(number, "12a13800138000999");
    EXPECT_EQ(number->text(), "13800138000") << "only the beginning of a valid number can be typed";
}

TEST_F(Login, ServiceErrorsAreShownWhereTheyBelong) {
    dialog.show();
    typeAndLogin(kPhone, "wrong1pass");
    ASSERT_TRUE(waitUntil([&] { return error->isVisible(); }));
    std::string expected;
    // Asks the service directly with another wrong password, to compare with its own text instead
    // of a copy kept here.
    NubiApi::accountLogin(kPhone, "wrong2pass", expected);
    EXPECT_EQ(error->text().toStdString(), expected) << "the service's own text";
    EXPECT_FALSE(overlay->isVisible());
    // The button must read as before once the attempt is over.
    EXPECT_EQ(child<QPushButton>(dialog, "pushButton")->text(), "登       录");

    const struct {
        const char* inject;
        // label_3 shows errors about the number, label_5 the others.
        const char* where;
        const char* text;  // null: the service's text of that code
    } cases[] = {{"accountLogin=100006", "label_3", nullptr},
                 {"accountLogin=100016", "label_3", nullptr},
                 {"accountLogin=-2", "label_5", "当前网络不可用"},
                 {"accountLogin=100005", "label_5", "登录异常"}};
    for (const auto& c : cases) {
        ScopedEnv inject("WENLORA_NUBI_INJECT", c.inject);
        dialog.clear();
        typeAndLogin(kPhone, kPassword);
        QLabel* label = child<QLabel>(dialog, c.where);
        ASSERT_TRUE(waitUntil([&] { return label->isVisible() && !worker->isRunning(); })) << c.inject;
        QCoreApplication::processEvents();
        if (c.text) {
            EXPECT_EQ(label->text(), c.text) << c.inject;
        } else {
            EXPECT_FALSE(label->text().isEmpty()) << c.inject;
        }
    }
}

TEST_F(Login, ALateFailureAfterTheTimeOutChangesNothing) {
    // The part after @ delays the call, so that its failure comes after the time-out below.
    ScopedEnv inject("WENLORA_NUBI_INJECT", "accountLogin=100001@600");
    QSignalSpy success(&dialog, &UserLoginDialog::loginSuccess);
    dialog.show();
    typeAndLogin(kPhone, kPassword);
    // Calls the slot by name instead of waiting for the real timer. Dialog and test share a
    // thread, so it has run when the call returns.
    QMetaObject::invokeMethod(&dialog, "login_timeout");
    EXPECT_EQ(error->text(), "登录超时");
    EXPECT_FALSE(overlay->isVisible());

    typeAndLogin(kPhone, kPassword);
    // The second click clears the old message but starts nothing.
    EXPECT_NE(error->text(), "登录超时") << "no second attempt while the first still runs";
    ASSERT_TRUE(worker->wait(20000));
    // While wait blocked this thread no queued result could be delivered; it arrives here and must
    // be ignored.
    QCoreApplication::processEvents();
    EXPECT_EQ(success.count(), 0);
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(Login, ALateSuccessAfterTheTimeOutIsUndone) {
    backUpAccountFiles();
    putOwnFiles();
    // No error code, just a delay: the sign-in works, but too late.
    ScopedEnv inject("WENLORA_NUBI_INJECT", "accountLogin@600");
    // The undo emits neither of the two signals, so the log is what shows that it has happened.
    // The wait below depends on the exact words logged.
    accounts_test::LogCapture log;
    QSignalSpy success(&dialog, &UserLoginDialog::loginSuccess);
    QSignalSpy loggedOut(&dialog, &UserLoginDialog::logoutNotify);
    dialog.show();
    typeAndLogin(kPhone, kPassword);
    QMetaObject::invokeMethod(&dialog, "login_timeout");
    EXPECT_EQ(error->text(), "登录超时");
    // The login, then the undo.
    ASSERT_TRUE(waitUntil([&] { return log.contains("user login undone"); }));
    ASSERT_TRUE(waitUntil([&] { return !worker->isRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(success.count(), 0);
    // The undo must not look like a logout the user asked for.
    EXPECT_EQ(loggedOut.count(), 0);
    EXPECT_EQ(error->text(), "登录超时");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(read("usercustom.bin"), "my phrases");
    EXPECT_EQ(read("inputmethod.ini"), "[common]\nmine=1\n");
    // Nothing may be left set aside, whether or not the files had been moved before the undo.
    EXPECT_FALSE(has("usercustom.bin.bak"));
    EXPECT_TRUE(NubiConfig::getNickname().empty());
}

TEST_F(Login, ALogoutAskedForDuringALoginFollowsIt) {
    putOwnFiles();
    ScopedEnv inject("WENLORA_NUBI_INJECT", "accountLogin@300");
    QSignalSpy success(&dialog, &UserLoginDialog::loginSuccess);
    QSignalSpy loggedOut(&dialog, &UserLoginDialog::logoutNotify);
    typeAndLogin(kPhone, kPassword);
    // Called while the login is still on the worker. It must neither be lost nor overtake the
    // login.
    dialog.logout();
    ASSERT_TRUE(waitUntil([&] { return loggedOut.count() == 1; }));
    // The login is still completed and reported once; the logout then brings the user's files
    // back.
    EXPECT_EQ(success.count(), 1);
    EXPECT_EQ(read("usercustom.bin"), "my phrases");
    EXPECT_EQ(read("inputmethod.ini"), "[common]\nmine=1\n");
}

}  // namespace
