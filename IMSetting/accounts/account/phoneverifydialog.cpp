/*
 * Drives a form that has a code sent to a mobile number, checks that code and submits the number
 * with a password through the worker its subclass supplies. A sent code starts the resend
 * countdown; a submit that passes the checks starts requestThread together with a time limit.
 * codePhone ties the code to the number it was requested for, and timedOut makes a late result be
 * ignored. The subclass must call initForm() before any slot runs, because every widget is reached
 * through f.
 */
#include "phoneverifydialog.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <nubi/NubiApi.h>
#include <nubi/NubiResult.h>

#include "account_checks.h"
#include "accountrequestthread.h"
#include "button_styles.h"
#include "support/accounts_resources.h"
#include "support/dialog_frame.h"
#include "support/worker_lifetime.h"
#include "wtk/theme.h"

namespace {

constexpr int kCountdownSeconds = 60;
const char* const kGetCode = "获取验证码";

}  // namespace

// Takes over the worker, which the destructor releases. The code thread is created without a
// parent, so destroying the dialog does not delete it in the middle of a call.
PhoneVerifyDialog::PhoneVerifyDialog(QWidget* parent, AccountRequestThread* worker, Texts dialogTexts)
    : wtk::FramedDialog(parent),
      texts(std::move(dialogTexts)),
      requestThread(worker),
      codeThread(new verifyCodeThread()) {
    accounts_resources::initResources();
    connect(codeThread, &verifyCodeThread::on_verify_code_result, this, &PhoneVerifyDialog::on_verify_code);
    connect(requestThread, &AccountRequestThread::invoke_register, this, &PhoneVerifyDialog::on_register);
    timeoutTimer.setSingleShot(true);
    timeoutTimer.setInterval(kAccountRequestTimeoutMs);
    connect(&timeoutTimer, &QTimer::timeout, this, &PhoneVerifyDialog::register_timeout);
    countdownTimer.setInterval(1000);
    connect(&countdownTimer, &QTimer::timeout, this, &PhoneVerifyDialog::verify_display);
}

PhoneVerifyDialog::~PhoneVerifyDialog() {
    // The service calls cannot be cancelled; a worker still running is left
    // to end on its own and deleted then.
    releaseWorker(codeThread, this);
    releaseWorker(requestThread, this);
}

void PhoneVerifyDialog::initForm(const Form& form) {
    f = form;
    dialog_frame::apply(this);

    f.lineEdit->setValidator(account_checks::phoneValidator(this));
    f.lineEdit_3->setValidator(account_checks::passwordValidator(this));
    f.lineEdit_4->setValidator(account_checks::passwordValidator(this));
    f.label_pass->setText(QString("<font color = #FF0000 >%1</font>").arg("*") + " 密码由字母数字组合，并且不低于6位");
    wtk::followTheme(this, [this](bool dark) {
        for (QPushButton* button : {f.pushButton, f.pushButton_succ, f.pushButton_fail})
            button->setStyleSheet(button_styles::filled(dark));
        f.pushButton_2->setStyleSheet(button_styles::outlined(dark));
    });

    for (QWidget* hidden : {static_cast<QWidget*>(f.label_phone), static_cast<QWidget*>(f.label_pwd),
                            static_cast<QWidget*>(f.label_verify), f.widget_wait, f.widget_succ, f.widget_fail}) {
        hidden->hide();
    }
    // label_pri may be null, as may checkBox; a form without an agreement leaves them out.
    if (f.label_pri) f.label_pri->hide();
    // The main widget stays visible during a request, so the wait widget has to lie above it.
    f.widget_wait->raise();
    f.widget_main->show();
    dialog_frame::showSpinner(waitMovie, f.label_gif);
    countdown = kCountdownSeconds;
}

void PhoneVerifyDialog::showError(QLabel* label, const QString& text) {
    label->setText(text);
    label->show();
}

bool PhoneVerifyDialog::checkPhone() {
    const QString error = account_checks::phoneError(f.lineEdit->text());
    if (error.isEmpty()) {
        f.label_phone->hide();
        return true;
    }
    showError(f.label_phone, error);
    return false;
}

void PhoneVerifyDialog::on_pushButton_2_clicked() {
    // Disabled first to block a second click. Once a request has started, the button stays off
    // until sending fails or the countdown is stopped.
    f.pushButton_2->setEnabled(false);
    if (!checkPhone() || codeThread->isRunning()) {
        updateCodeButton();
        return;
    }
    codePhone = f.lineEdit->text();
    codeThread->setValue(texts.flow, codePhone);
    codeThread->start(QThread::InheritPriority);
}

void PhoneVerifyDialog::on_verify_code(int rc) {
    // Only a sent code starts the countdown; after any failure the user
    // is told and may ask again at once.
    if (rc != 0) {
        QString text = QStringLiteral("验证码发送失败，请稍后重试");
        // The later test wins: a missing network replaces both the general text and the refusal
        // text.
        if (rc == texts.refusedCode) text = texts.refusedText;
        if (rc == nubi::rc::kNoNetwork) text = QStringLiteral("当前网络不可用");
        showError(f.label_phone, text);
        // Enabled directly and not through updateCodeButton(): the signal is emitted from inside
        // run(), so the thread may still count as running and the button would stay off.
        f.pushButton_2->setEnabled(true);
        return;
    }
    f.lineEdit_2->setFocus(Qt::OtherFocusReason);
    countdownTimer.start();
}

void PhoneVerifyDialog::verify_display() {
    // The first tick shows 60 and leaves 59, the 60th shows 1 and leaves 0, and the 61st gives the
    // button back.
    if (countdown != 0) {
        f.pushButton_2->setText(QString("重新发送(%1s)").arg(countdown));
        --countdown;
        return;
    }
    stopCountdown();
}

void PhoneVerifyDialog::stopCountdown() {
    // The timer must stop before updateCodeButton() is called, which keeps the button disabled
    // while the countdown is active.
    countdownTimer.stop();
    countdown = kCountdownSeconds;
    f.pushButton_2->setText(kGetCode);
    updateCodeButton();
}

void PhoneVerifyDialog::updateCodeButton() {
    // Usable unless a code request runs or the resend countdown does.
    f.pushButton_2->setEnabled(!codeThread->isRunning() && !countdownTimer.isActive());
}

// Reports the first failure only: empty field, then mismatch, then the rule. "abc123" in both
// fields passes, while "123456" fails the rule for having no letter.
bool PhoneVerifyDialog::checkPasswords() {
    const QString password = f.lineEdit_3->text();
    const QString confirmation = f.lineEdit_4->text();
    QString error;
    if (password.isEmpty() || confirmation.isEmpty()) {
        error = "密码不能为空";
    } else if (password != confirmation) {
        error = "两次密码输入不一致";
    } else if (!account_checks::passwordFollowsRule(password)) {
        error = "密码不符合规范";
    }
    if (error.isEmpty()) {
        f.label_pwd->hide();
        return true;
    }
    showError(f.label_pwd, error);
    if (f.label_pri) f.label_pri->hide();
    return false;
}

// Without a check box the earlier result is passed through. With one, the reminder appears only
// when phone and code are fine, so it never competes with their errors. Such a form must supply
// label_pri too, as it is used here without a null test.
bool PhoneVerifyDialog::checkAgreement(bool phoneAndCodeOk) {
    if (!f.checkBox) return phoneAndCodeOk;
    if (!phoneAndCodeOk || f.checkBox->isChecked()) {
        f.label_pri->hide();
        return phoneAndCodeOk;
    }
    f.label_pri->show();
    return false;
}

void PhoneVerifyDialog::on_pushButton_clicked() {
    // Phone, code and passwords are all checked before returning, so their errors show together.
    const bool phoneOk = checkPhone();
    const bool codeOk = !f.lineEdit_2->text().isEmpty();
    if (codeOk) {
        f.label_verify->hide();
    } else {
        showError(f.label_verify, "验证码不能为空");
    }
    if (!checkPasswords() || !checkAgreement(phoneOk && codeOk)) return;

    // verifyCode() is given the code but not the number, so a number edited after the code was
    // requested has to be caught here.
    if (f.lineEdit->text() != codePhone) {
        if (texts.flow == ZU_ACCOUNT_FLOW_REGISTER) qDebug() << "use different phone,is forbidden";
        showError(f.label_verify, "验证码有误");
        return;
    }
    if (requestThread->isRunning()) {
        // A request that timed out is still under way; its inputs stay.
        showError(f.label_verify, "上次请求尚未结束，请稍后再试");
        return;
    }
    std::string errmsg;
    const int rc = NubiApi::verifyCode(f.lineEdit_2->text().toUtf8().toStdString(), errmsg);
    qDebug().noquote() << "user sendVerify, rc=" + QString::number(rc) + ", errormsg=" + QString::fromStdString(errmsg);
    if (rc != 0) {
        showError(f.label_verify, "验证码有误");
        return;
    }

    // An empty busy text, as password recovery passes, leaves the caption alone.
    if (!texts.submitBusyText.isEmpty()) f.pushButton->setText(texts.submitBusyText);
    f.widget_wait->show();
    waitMovie.start();
    // Reset before the start; a flag left from an earlier time-out would make on_register()
    // discard this result.
    timedOut = false;
    requestThread->setValue(f.lineEdit->text(), f.lineEdit_3->text());
    requestThread->start(QThread::InheritPriority);
    timeoutTimer.start();
}

void PhoneVerifyDialog::on_register(int rc) {
    // The time-out has already been shown and the form handed back, so a late answer must not
    // switch pages.
    if (timedOut) return;
    timeoutTimer.stop();
    stopCountdown();
    waitMovie.stop();
    f.widget_wait->hide();
    f.pushButton->setText(texts.submitText);
    repaint();
    f.widget_main->hide();
    (rc == 0 ? f.widget_succ : f.widget_fail)->show();
}

// Gives the form back without stopping the worker, whose call goes on. Until it ends, another
// submit is turned down by the isRunning() test.
void PhoneVerifyDialog::register_timeout() {
    timedOut = true;
    timeoutTimer.stop();
    stopCountdown();
    waitMovie.stop();
    f.widget_wait->hide();
    f.pushButton->setText(texts.submitText);
    // The form has no line of its own for it; the password error line is
    // free at this point (the submit passed its checks).
    if (f.label_pri) f.label_pri->hide();
    showError(f.label_pwd, texts.timeoutText);
    repaint();
    // The short wait, at most 100 ms, only decides which line is logged.
    if (requestThread->wait(100)) {
        qDebug() << "user register thread quit success";
    } else {
        qDebug() << "user register thread quit fail";
    }
}

void PhoneVerifyDialog::on_pushButton_succ_clicked() { accept(); }

// After a failure the user starts over with an empty form; the dialog stays open.
void PhoneVerifyDialog::on_pushButton_fail_clicked() { clear(); }

void PhoneVerifyDialog::clear() {
    f.widget_main->show();
    for (QLineEdit* edit : {f.lineEdit, f.lineEdit_2, f.lineEdit_3, f.lineEdit_4}) edit->clear();
    for (QWidget* hidden : {static_cast<QWidget*>(f.label_phone), static_cast<QWidget*>(f.label_pwd),
                            static_cast<QWidget*>(f.label_verify), f.widget_wait, f.widget_fail, f.widget_succ}) {
        hidden->hide();
    }
    if (f.label_pri) f.label_pri->hide();
    timeoutTimer.stop();
    waitMovie.stop();
    // Also restores the code button's caption and enables it, unless a code request is still
    // running.
    stopCountdown();
}
