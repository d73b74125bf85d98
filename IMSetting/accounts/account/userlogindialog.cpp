/*
 * Signs a user in and out through one worker thread, with the dialog handling only input, messages
 * and timing. A click validates the fields, shows the busy overlay and starts the worker and the
 * time-out; the answer comes back to on_login on the GUI thread. If the time-out wins, timedOut
 * makes on_login undo a late success instead of announcing it. Logout and undo share that worker,
 * so queueWorker holds one waiting mode in pendingMode until worker_finished can start it. The
 * side dialogs for registration and password recovery run modally on top.
 */
#include "userlogindialog.h"

#include <QDebug>

#include <nubi/NubiApi.h>
#include <nubi/NubiResult.h>

#include "account_checks.h"
#include "accountrequestthread.h"
#include "button_styles.h"
#include "lookforpwddialog.h"
#include "support/dialog_frame.h"
#include "ui_userlogindialog.h"
#include "userregdialog.h"
#include "wtk/theme.h"

namespace {

// Kept here because showBusy overwrites the button's text and has to put it back.
const char* const kLoginText = "登       录";

// The brand blue reaches only 4.1:1 on the dark page; the dark look takes
// the dark palette's link colour.
QString linkStyle(bool dark) {
    return QString("QPushButton{border:none; font: 8pt; color:%1;}"
                   "                                QPushButton:hover{color:%2;}")
        .arg(dark ? "#5FB0FF" : "#1987F6", dark ? "#8CC8FF" : "#2FAFFE");
}

}  // namespace

UserLoginDialog::UserLoginDialog(QWidget* parent)
    : wtk::FramedDialog(parent), ui(new Ui::UserLoginDialog) {
    ui->setupUi(this);
    dialog_frame::apply(this);

    wtk::followTheme(this, [this](bool dark) {
        ui->pushButton->setStyleSheet(button_styles::filled(dark));
        ui->pushButton_2->setStyleSheet(linkStyle(dark));
        ui->pushButton_3->setStyleSheet(linkStyle(dark));
    });
    ui->label_3->hide();
    ui->label_5->hide();
    ui->widget->hide();
    // Stacks the busy overlay above its sibling widgets, whatever order the form created them in.
    ui->widget->raise();
    // A validator still lets a half-typed number stand in the field, so validate() checks the
    // whole text again at submit.
    ui->lineEdit->setValidator(account_checks::phoneValidator(this));

    // A child, so it can be found by name; still destroyed as a member.
    loginThread.setParent(this);
    loginThread.setObjectName("loginThread");
    connect(&loginThread, &LoginThread::invoke_login, this, &UserLoginDialog::on_login);
    connect(&loginThread, &LoginThread::invoke_logout, this, [this](int code, QString error) {
        if (code != 0) emit logoutFailed(error);
        emit logoutNotify(code);
    });
    connect(&loginThread, &QThread::finished, this, &UserLoginDialog::worker_finished);

    dialog_frame::showSpinner(movie, ui->label_7);
    timer.setSingleShot(true);
    timer.setInterval(kAccountRequestTimeoutMs);
    connect(&timer, &QTimer::timeout, this, &UserLoginDialog::login_timeout);
}

// Destroying a QThread that still runs aborts the program, so this wait has no time limit and
// comes before the members are destroyed.
UserLoginDialog::~UserLoginDialog() {
    // The worker may be in the middle of swapping the user's files.
    loginThread.wait();
    delete ui;
}

// Does not cancel a running login: its answer still arrives in on_login.
void UserLoginDialog::clear() {
    ui->lineEdit->clear();
    ui->lineEdit_2->clear();
    ui->label_3->hide();
    ui->label_5->hide();
    showBusy(false);
}

// Leaving the busy state also stops the time-out, so an answer that came in time cannot be
// followed by a time-out message. Entering it does not start the timer; the click handler does
// that.
void UserLoginDialog::showBusy(bool busy) {
    if (busy) {
        ui->pushButton->setText("登录中");
        ui->widget->show();
        movie.start();
    } else {
        timer.stop();
        movie.stop();
        ui->widget->hide();
        ui->pushButton->setText(kLoginText);
    }
}

// Runs both checks before returning, so a bad number and an empty password are reported together.
// A field that passes has its label hidden, which also removes messages left by an earlier
// attempt.
bool UserLoginDialog::validate() {
    const QString phoneError = account_checks::phoneError(ui->lineEdit->text());
    ui->label_3->setText(phoneError);
    ui->label_3->setVisible(!phoneError.isEmpty());
    const bool passwordMissing = ui->lineEdit_2->text().isEmpty();
    if (passwordMissing) ui->label_5->setText("密码不能为空");
    ui->label_5->setVisible(passwordMissing);
    return phoneError.isEmpty() && !passwordMissing;
}

// Needs an idle worker: the inputs must be in place before start(), and start() does nothing on a
// running thread. Logout and undo pass empty strings.
void UserLoginDialog::startWorker(const QString& phone, const QString& password, int mode) {
    loginThread.setValue(phone, password, mode);
    loginThread.start(QThread::InheritPriority);
}

void UserLoginDialog::on_pushButton_clicked() {
    if (!validate()) return;
    if (loginThread.isRunning()) {
        // An earlier attempt that timed out is still running; its inputs stay.
        ui->label_5->setText("上次登录尚未结束，请稍后再试");
        ui->label_5->show();
        return;
    }
    showBusy(true);
    // Marks the coming answer as current; left true from an earlier time-out, it would make
    // on_login undo this login.
    timedOut = false;
    startWorker(ui->lineEdit->text(), ui->lineEdit_2->text(), LoginThread::Login);
    timer.start();
}

// Example: the time-out fires at 60 s and the worker succeeds at 75 s. Then val is 0 and timedOut
// is true, so the undo is queued, loginSuccess is not emitted and the dialog stays open.
void UserLoginDialog::on_login(int val, QString err) {
    if (timedOut) {
        // Already reported as "登录超时". A late success is undone, so what
        // the user was told stays true: the files go back and the account
        // is signed out. A late failure changed nothing.
        if (val == 0) queueWorker(LoginThread::Abandon);
        return;
    }
    showBusy(false);
    if (val == 0) {
        emit loginSuccess(QString::fromStdString(NubiConfig::getNickname()));
        accept();
        return;
    }
    // Messages go under the password unless the code concerns the number or a lock. Only the
    // worker's own refusals use its text; the other codes get fixed texts.
    QLabel* where = ui->label_5;
    QString text;
    if (val == nubi::rc::kWrongPassword) {
        text = err;
    } else if (val == nubi::rc::kUnusableNumber || val == nubi::rc::kLocked) {
        where = ui->label_3;
        text = err;
    } else if (val == nubi::rc::kNoNetwork) {
        text = "当前网络不可用";
    } else if (val == LoginThread::kDownloadFailed) {
        text = "账号数据下载失败，请稍后重试";
    } else {
        text = "登录异常";
    }
    where->setText(text);
    where->show();
}

void UserLoginDialog::login_timeout() {
    timedOut = true;
    showBusy(false);
    ui->label_5->setText("登录超时");
    ui->label_5->show();
    // Draws the message now, because the wait below holds up the event loop for as long as 100 ms.
    repaint();
    if (!loginThread.wait(100)) qDebug() << "user login thread still running after the time-out";
}

void UserLoginDialog::logout() { queueWorker(LoginThread::Logout); }

// There is one waiting place, so repeated requests merge. A waiting undo is replaced by a logout,
// but a waiting logout is not replaced by an undo.
void UserLoginDialog::queueWorker(int mode) {
    if (loginThread.isRunning()) {
        // A logout asked for meanwhile does all an undo does, and tells.
        if (pendingMode != LoginThread::Logout) pendingMode = mode;
        return;
    }
    startWorker(QString(), QString(), mode);
}

void UserLoginDialog::worker_finished() {
    if (pendingMode < 0) return;
    const int mode = pendingMode;
    // Emptied before the start, or the end of the new worker would start the same mode again.
    pendingMode = -1;
    startWorker(QString(), QString(), mode);
}

void UserLoginDialog::unregister() {
    std::string errmsg;
    const int rc = NubiApi::deleteAccount(errmsg);
    qDebug().noquote() << "unregister, rc=" + QString::number(rc) + ", errormsg=" + QString::fromStdString(errmsg);
}

// Acceptance returns to this dialog for the login. Closing the side dialog by its button rejects
// this one as well, and any other result leaves it open.
void UserLoginDialog::runSideDialog(QDialog& dialog, const char* doneLog, const char* closedLog) {
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        qDebug() << doneLog;
    } else if (result == wtk::FramedDialog::ClosedByUser) {
        qDebug() << closedLog;
        reject();
    }
}

void UserLoginDialog::on_pushButton_2_clicked() {
    UserRegDialog dialog;
    runSideDialog(dialog, "register success, register dialog closed, ready login...", "register dialog closed");
}

void UserLoginDialog::on_pushButton_3_clicked() {
    LookforPwdDialog dialog;
    runSideDialog(dialog, "lookfor password success, lookfor dialog closed, ready login...", "lookfor dialog closed");
}
