// Registration and password recovery through their dialogs, with codes read
// from the local service's outbox.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <nubi/NubiApi.h>

#include "accounts_test_support.h"
#include "lookforpwddialog.h"
#include "userregdialog.h"

using accounts_test::child;
using accounts_test::PrivateService;
using accounts_test::latestCode;
using accounts_test::waitUntil;
using wenlora::testing::ScopedEnv;

namespace {

// Drives either dialog through its object names.
struct Form {
    // The form keeps a reference to the dialog, so the dialog has to outlive it. The tests declare
    // the dialog first, which makes the form go away before it.
    explicit Form(QDialog& d) : dialog(d) {}
    QLineEdit* edit(const char* name) { return child<QLineEdit>(dialog, name); }
    QLabel* label(const char* name) { return child<QLabel>(dialog, name); }
    QPushButton* button(const char* name) { return child<QPushButton>(dialog, name); }
    QWidget* page(const char* name) { return child<QWidget>(dialog, name); }

    // click() does nothing on a disabled button, so a call during the countdown would change the
    // number but send no request.
    void requestCode(const QString& phone) {
        edit("lineEdit")->setText(phone);
        button("pushButton_2")->click();
    }
    // Sets all four fields but submits nothing and leaves the agreement box alone. The test ticks
    // the box where there is one and clicks "pushButton" itself.
    void fill(const QString& phone, const QString& code, const QString& password, const QString& confirmation) {
        edit("lineEdit")->setText(phone);
        edit("lineEdit_2")->setText(code);
        edit("lineEdit_3")->setText(password);
        edit("lineEdit_4")->setText(confirmation);
    }
    // isVisibleTo() asks whether the label would be seen if the dialog were shown, so this also
    // works in tests that do not call show(). A hidden label that still holds the text does not
    // count.
    bool shows(const char* labelName, const char* text) {
        return label(labelName)->isVisibleTo(&dialog) && label(labelName)->text() == QString::fromUtf8(text);
    }
    QDialog& dialog;
};

class Accounts : public ::testing::Test {
protected:
    // Waits until the code request has been answered (the button counts
    // down, or shows an error under the number).
    bool codeAnswered(Form& form) {
        // The click disables the button at once. A refusal enables it again and shows
        // "label_phone", a sent code changes its text to the countdown, and any one of these signs
        // ends the wait. Call this after a request: on an untouched form the button is enabled,
        // and the answer would be true immediately.
        return waitUntil([&] {
            return form.button("pushButton_2")->isEnabled() || form.edit("lineEdit_2")->hasFocus() ||
                   form.label("label_phone")->isVisibleTo(&form.dialog) ||
                   form.button("pushButton_2")->text() != "获取验证码";
        });
    }
    // Asks for a code in the form and returns it from the outbox.
    QString requestedCode(Form& form, const char* phone) {
        form.requestCode(phone);
        // An ASSERT cannot be used in a function that returns a value. After a failure here the
        // method goes on and may return an empty code.
        EXPECT_TRUE(codeAnswered(form));
        return QString::fromStdString(code(phone));
    }
    std::string code(const char* phone) {
        std::string found;
        // The result of the wait is dropped on purpose: after a time-out "found" is still empty,
        // and that is how a caller learns that no code came. Each poll reads the outbox again,
        // because the request runs in the background.
        waitUntil([&] { return !(found = latestCode(service.serviceDir(), phone)).empty(); });
        return found;
    }
    // A fixture member, so each test gets its own service. It is destroyed after the test body,
    // and so after the dialogs declared there.
    PrivateService service;
};

// The get-code button counts down as "重新发送(60s)"; both dialogs must show
// that text whole.
TEST(PhoneVerifyForms, CountdownTextFitsTheCodeButton) {
    UserRegDialog registration;
    LookforPwdDialog recovery;
    // The casts give both list elements the same type; with two different pointer types the loop
    // could not deduce one for the list.
    for (QDialog* dialog : {static_cast<QDialog*>(&registration), static_cast<QDialog*>(&recovery)}) {
        dialog->show();
        auto* button = child<QPushButton>(*dialog, "pushButton_2");
        // A style sheet's font is applied when the widget is polished. Measured earlier, the text
        // could be sized with the default font.
        button->ensurePolished();
        // 60 is where the countdown starts, and no later number has more digits, so this text
        // stands for the longest one.
        const int needed = QFontMetrics(button->font()).horizontalAdvance(QStringLiteral("重新发送(60s)"));
        // The text needs 8 pixels to spare: one that is 90 pixels wide asks for a button of at
        // least 98.
        EXPECT_LE(needed + 8, button->width()) << dialog->metaObject()->className();
        EXPECT_LE(child<QLineEdit>(*dialog, "lineEdit_2")->geometry().right(), button->geometry().left())
            << dialog->metaObject()->className();
    }
}

TEST_F(Accounts, RegisteringThroughTheDialogCreatesAnAccount) {
    UserRegDialog dialog;
    Form form(dialog);
    dialog.show();
    // Capturing starts before the code is requested, so the check for secrets further down covers
    // the code request as well as the registration.
    accounts_test::LogCapture log;
    form.requestCode("13700137000");
    // Checked without waiting: the button has to be locked by the click itself, or a second click
    // could send another request before the first is answered.
    EXPECT_FALSE(form.button("pushButton_2")->isEnabled());
    const std::string sent = code("13700137000");
    ASSERT_FALSE(sent.empty());
    // The text is compared exactly, so the poll has to catch the first step of the countdown,
    // before it moves on to 59.
    ASSERT_TRUE(waitUntil([&] { return form.button("pushButton_2")->text() == "重新发送(60s)"; }, 3000));
    EXPECT_FALSE(form.button("pushButton_2")->isEnabled());

    form.fill("13700137000", QString::fromStdString(sent), "abc123", "abc123");
    // All four fields are valid here and the code is the real one, so the missing agreement is the
    // one thing left to refuse.
    form.button("pushButton")->click();
    EXPECT_TRUE(form.shows("label_pri", "请勾选接受用户协议与隐私政策")) << "the agreement comes first";
    child<QCheckBox>(dialog, "checkBox")->setChecked(true);
    form.button("pushButton")->click();
    // isVisible() needs the dialog to be on screen, hence the show() above. The wait page has to
    // be up as soon as click() returns, while the request still runs.
    EXPECT_TRUE(form.page("widget_wait")->isVisible());
    EXPECT_EQ(form.button("pushButton")->text(), "注册中");
    ASSERT_TRUE(waitUntil([&] { return form.page("widget_succ")->isVisible(); }));
    EXPECT_FALSE(form.page("widget_main")->isVisible());
    EXPECT_EQ(form.button("pushButton_2")->text(), "获取验证码") << "the countdown stops";
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains("abc123")) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromStdString(sent))) << line.toStdString();
    }

    std::string errmsg;
    // Logging in through the API, past the dialog, proves that the account exists on the service
    // with this password and that the success page was earned.
    EXPECT_EQ(NubiApi::accountLogin("13700137000", "abc123", errmsg), 0) << errmsg;
    NubiApi::accountLogout(errmsg);
    form.button("pushButton_succ")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Most rows break one rule and keep the rest valid, so the expected line can come from that check
// alone. The row with "abc" and "abd" breaks two: neither has a digit and they differ, and the
// mismatch is what must be reported. The long password mixes a letter with 31 digits, 32
// characters in all, and is refused although "abc123" passes.
TEST_F(Accounts, EveryCheckShowsItsOwnLine) {
    UserRegDialog dialog;
    Form form(dialog);
    const struct {
        const char* phone;
        const char* code;
        const char* password;
        const char* confirmation;
        bool agreed;
        const char* line;
        const char* text;
    } cases[] = {
        {"", "1", "abc123", "abc123", true, "label_phone", "手机号不能为空"},
        {"1370013700", "1", "abc123", "abc123", true, "label_phone", "手机号格式不正确"},
        {"13700137000", "", "abc123", "abc123", true, "label_verify", "验证码不能为空"},
        {"13700137000", "1", "", "abc123", true, "label_pwd", "密码不能为空"},
        {"13700137000", "1", "abc", "abd", true, "label_pwd", "两次密码输入不一致"},
        {"13700137000", "1", "123456", "123456", true, "label_pwd", "密码不符合规范"},
        {"13700137000", "1", "abcdef", "abcdef", true, "label_pwd", "密码不符合规范"},
        {"13700137000", "1", "a1234567890123456789012345678901", "a1234567890123456789012345678901", true,
         "label_pwd", "密码不符合规范"},
        {"13700137000", "1", "abc123", "abc123", false, "label_pri", "请勾选接受用户协议与隐私政策"},
        // No code was asked for this number: refused without asking the service.
        {"13700137000", "123456", "abc123", "abc123", true, "label_verify", "验证码有误"},
    };
    for (const auto& c : cases) {
        // One dialog serves all rows. Without clear() a message from the row before could still be
        // showing and satisfy the check.
        dialog.clear();
        child<QCheckBox>(dialog, "checkBox")->setChecked(c.agreed);
        form.fill(c.phone, c.code, c.password, c.confirmation);
        form.button("pushButton")->click();
        EXPECT_TRUE(form.shows(c.line, c.text)) << c.line << " " << c.text;
        // Looked at straight after the click, with no wait: each of these refusals has to come
        // from the dialog itself, before a request starts.
        EXPECT_FALSE(form.page("widget_wait")->isVisibleTo(&dialog)) << c.text;
    }
    dialog.clear();
    child<QCheckBox>(dialog, "checkBox")->setChecked(false);
    // Two rules are broken at once, a short number and no agreement, to pin down which message
    // wins.
    form.fill("1370", "1", "abc123", "abc123");
    form.button("pushButton")->click();
    EXPECT_TRUE(form.shows("label_phone", "手机号格式不正确"));
    EXPECT_FALSE(form.label("label_pri")->isVisibleTo(&dialog)) << "the number's error comes first";

    // The number has 10 digits instead of 11. The error is there at once and the button stays
    // enabled, so no request was started.
    form.requestCode("1370013700");
    EXPECT_TRUE(form.shows("label_phone", "手机号格式不正确"));
    EXPECT_TRUE(form.button("pushButton_2")->isEnabled());
}

TEST_F(Accounts, CodeRequestsTheServiceRefusesAreNamed) {
    // This makes the number a known one: registration must refuse it in the first row, while the
    // recovery rows need it to exist. The last row uses a number nobody registered.
    ASSERT_TRUE(accounts_test::registerAccount(service.serviceDir(), "13600136000", "abc123"));
    const struct {
        bool recovery;
        const char* inject;
        const char* phone;
        const char* text;
    } cases[] = {{false, "", "13600136000", "此手机号已注册过"},
                 {true, "sendVerify=-2", "13600136000", "当前网络不可用"},
                 {false, "sendVerify=-3", "13700137000", "验证码发送失败，请稍后重试"},
                 {true, "sendVerify=100014", "13600136000", "验证码发送失败，请稍后重试"},
                 {true, "", "13500135000", "此手机号未注册过"}};
    for (const auto& c : cases) {
        // Declared before the dialog, so it is still in place while the dialog of this turn is
        // destroyed. It must be set before the request, which reads it while running.
        ScopedEnv inject("WENLORA_NUBI_INJECT", c.inject);
        // Both dialogs share this base class and the object names used by Form, so one loop can
        // drive either. A fresh one per row starts without old messages or a countdown.
        std::unique_ptr<PhoneVerifyDialog> dialog;
        if (c.recovery) {
            dialog = std::make_unique<LookforPwdDialog>();
        } else {
            dialog = std::make_unique<UserRegDialog>();
        }
        Form form(*dialog);
        form.requestCode(c.phone);
        ASSERT_TRUE(codeAnswered(form)) << c.text;
        EXPECT_TRUE(form.shows("label_phone", c.text)) << c.text;
        EXPECT_TRUE(form.button("pushButton_2")->isEnabled()) << "usable again at once, no countdown";
    }
}

TEST_F(Accounts, RecoveringSetsTheNewPassword) {
    ASSERT_TRUE(accounts_test::registerAccount(service.serviceDir(), "13600136000", "old123"));
    LookforPwdDialog dialog;
    Form form(dialog);
    dialog.show();
    EXPECT_EQ(form.label("label")->text(), "找回密码");
    EXPECT_EQ(dialog.findChild<QCheckBox*>(), nullptr) << "no agreement here";
    form.requestCode("13600136000");
    ASSERT_TRUE(codeAnswered(form));
    std::string sent = code("13600136000");
    form.fill("13600136000", QString::fromStdString(sent), "new456", "new456");
    form.button("pushButton")->click();
    // The recovery dialog keeps its button text while the request runs, unlike registration, which
    // switches to "注册中".
    EXPECT_EQ(form.button("pushButton")->text(), "确       定");
    ASSERT_TRUE(waitUntil([&] { return form.page("widget_succ")->isVisible(); }));
    EXPECT_EQ(form.label("label_9")->text(), "密码找回成功");

    std::string errmsg;
    // Both logins are needed: the second shows that the new password was stored, the first that it
    // replaced the old one instead of being accepted beside it.
    EXPECT_NE(NubiApi::accountLogin("13600136000", "old123", errmsg), 0);
    EXPECT_EQ(NubiApi::accountLogin("13600136000", "new456", errmsg), 0) << errmsg;
    NubiApi::accountLogout(errmsg);
}

TEST_F(Accounts, AFailedRequestOffersAFreshForm) {
    UserRegDialog dialog;
    Form form(dialog);
    dialog.show();
    child<QCheckBox>(dialog, "checkBox")->setChecked(true);
    const QString sent = requestedCode(form, "13700137000");
    {
        // The injection has to last until the fail page is seen, because the request runs on after
        // click() has returned. The code was fetched before, so that step is not affected.
        ScopedEnv inject("WENLORA_NUBI_INJECT", "accountRegister=100008");
        form.fill("13700137000", sent, "abc123", "abc123");
        form.button("pushButton")->click();
        ASSERT_TRUE(waitUntil([&] { return form.page("widget_fail")->isVisible(); }));
    }
    // The button leads back to an emptied form. The code button is usable too, so the countdown of
    // the earlier code request must not carry over.
    form.button("pushButton_fail")->click();
    EXPECT_TRUE(form.page("widget_main")->isVisible());
    EXPECT_TRUE(form.edit("lineEdit")->text().isEmpty());
    EXPECT_TRUE(form.button("pushButton_2")->isEnabled());
}

TEST_F(Accounts, TheTimeOutShowsItsMessageAndALateResultChangesNothing) {
    UserRegDialog dialog;
    Form form(dialog);
    dialog.show();
    child<QCheckBox>(dialog, "checkBox")->setChecked(true);
    const QString sent = requestedCode(form, "13700137000");
    // Keeps the registration running after the click, which leaves time to time out and click
    // again before its result arrives. It is set after the code was fetched and stays until the
    // test ends.
    ScopedEnv inject("WENLORA_NUBI_INJECT", "accountRegister=0@600");
    accounts_test::LogCapture log;
    form.fill("13700137000", sent, "abc123", "abc123");
    form.button("pushButton")->click();
    // Runs the time-out slot directly, so the test does not sit through the real delay. The slot
    // is looked up by its name as a string: after a rename this call would fail at run time, not
    // when compiling.
    QMetaObject::invokeMethod(&dialog, "register_timeout");
    EXPECT_TRUE(form.shows("label_pwd", "注册超时"));
    EXPECT_FALSE(form.page("widget_wait")->isVisible());
    EXPECT_EQ(form.button("pushButton")->text(), "注       册");

    // The time-out gives the form back but does not stop the request, so a second submission has
    // to be turned away while the first still runs.
    form.button("pushButton")->click();
    EXPECT_TRUE(form.shows("label_verify", "上次请求尚未结束，请稍后再试"));
    // This log line marks the end of the first request. Checking the pages earlier would prove
    // nothing about a late result.
    ASSERT_TRUE(waitUntil([&] { return log.contains("user register, rc="); }));
    // Lets a result that is still queued reach the dialog before the pages are checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.page("widget_main")->isVisible()) << "the late result is ignored";
    EXPECT_FALSE(form.page("widget_succ")->isVisible());
}

TEST_F(Accounts, ClosingTheDialogLeavesARunningRequestToEndOnItsOwn) {
    ScopedEnv inject("WENLORA_NUBI_INJECT", "sendVerify@300");
    accounts_test::LogCapture log;
    {
        // The inner block destroys the dialog while its request is still running. The log and the
        // injection are declared outside so that they outlast it.
        UserRegDialog dialog;
        Form form(dialog);
        form.requestCode("13700137000");
    }
    ASSERT_TRUE(waitUntil([&] { return log.contains("user sendVerify, rc=0"); })) << "the request went on";
    // The code reached the outbox although no dialog was left to receive the answer.
    EXPECT_FALSE(code("13700137000").empty());
    QCoreApplication::processEvents();  // the ended worker is deleted
}

}  // namespace
