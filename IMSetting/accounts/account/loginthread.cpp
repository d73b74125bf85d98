#include "loginthread.h"

#include <QDebug>

#include <nubi/NubiApi.h>
#include <nubi/NubiResult.h>

#include "user_file_swap.h"
#include "crash_support.h"

namespace {

QString line(const char* what, int rc, const std::string& errmsg) {
    return QString(what) + QString::number(rc) + ", errormsg=" + QString::fromStdString(errmsg);
}

}  // namespace

LoginThread::LoginThread(QThread* parent) : QThread(parent) {}

void LoginThread::setValue(QString number, QString secret, int workMode) {
    if (isRunning()) {
        qWarning() << "LoginThread::setValue | ignored while running";
        return;
    }
    phone = number;
    password = secret;
    mode = workMode;
}

void LoginThread::run() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    // Taken once, so nothing of the dialog is read while the worker runs.
    const QString number = phone;
    const QString secret = password;
    password.clear();
    if (mode == Login) {
        login(number, secret);
    } else if (mode == Abandon) {
        undoLogin("it ended after its time-out");
    } else {
        logout();
    }
}

void LoginThread::login(const QString& number, const QString& secret) {
    std::string errmsg;
    const int rc = NubiApi::accountLogin(number.toUtf8().toStdString(), secret.toUtf8().toStdString(), errmsg);
    qDebug().noquote() << line("user login, rc=", rc, errmsg);
    if (rc != 0) {
        emit invoke_login(rc, QString::fromStdString(errmsg));
        return;
    }

    QString error;
    if (!user_file_swap::moveUserFilesAside(&error)) {
        // Downloading now would overwrite the user's own files.
        signOut("user login undone, files not moved aside: " + error);
        emit invoke_login(kLocalFilesFailed, error);
        return;
    }

    std::string downloadMsg;
    const int downloaded = NubiApi::downloadUserdata(
        {ZU_ACCOUNT_RES_USERDICT, ZU_ACCOUNT_RES_USERCUSTOM, ZU_ACCOUNT_RES_IMECONFIG}, downloadMsg);
    qDebug().noquote() << line("login success, download user data, rc=", downloaded, downloadMsg);
    // An account that never backed anything up starts from the defaults.
    // Any other failure leaves the programs without the account's settings
    // and list of dictionaries: signed in like that, the next backup would
    // overwrite the account's data with defaults. So the login is undone.
    if (downloaded != 0 && downloaded != nubi::rc::kNoBackup) {
        undoLogin("the account's data could not be downloaded");
        emit invoke_login(downloaded == nubi::rc::kNoNetwork ? downloaded : kDownloadFailed,
                          QString::fromStdString(downloadMsg));
        return;
    }

    const int counted = NubiApi::StatLog("loginSuccessCount", 1);
    if (counted == 0) {
        qDebug() << "report login count success";
    } else {
        qDebug() << "report login count fail, ret=" << counted;
    }
    emit invoke_login(0, QString::fromStdString(errmsg));
}

void LoginThread::signOut(const QString& why) {
    std::string errmsg;
    const int rc = NubiApi::accountLogout(errmsg);
    qWarning().noquote() << why << line(", logout rc=", rc, errmsg);
}

void LoginThread::undoLogin(const QString& why) {
    QString error;
    if (!user_file_swap::restoreUserFiles(&error)) qWarning().noquote() << "user login undo | files not restored:" << error;
    signOut("user login undone, " + why);
}

void LoginThread::logout() {
    // The user's own files come back first: while they cannot, the account's
    // copies are what is in place, so it stays signed in, and the next logout
    // goes on from where this one stopped.
    QString error;
    if (!user_file_swap::restoreUserFiles(&error)) {
        qWarning().noquote() << "user logout | files not restored, still signed in:" << error;
        emit invoke_logout(kLocalFilesFailed, error);
        return;
    }
    std::string errmsg;
    const int rc = NubiApi::accountLogout(errmsg);
    qDebug().noquote() << line("user logout, rc=", rc, errmsg);
    emit invoke_logout(0, QString());
}
