// The blocking part of logging in and out, off the GUI thread: the online
// service's calls and the swap of the user's files (user_file_swap.h).
//
// Inputs are set with setValue() while the worker is not running and read
// once at the start of run().
#pragma once

#include <QString>
#include <QThread>

class LoginThread : public QThread {
    Q_OBJECT

public:
    // Abandon undoes a login that succeeded too late: the user's files
    // come back and the account is signed out, with no signal.
    enum Mode { Login = 0, Logout = 1, Abandon = 2 };
    // Login results of our own, beside the service's codes: the user's
    // files could not be moved aside, or the account's data could not be
    // downloaded (the login is undone in both cases).
    static constexpr int kLocalFilesFailed = -3;
    static constexpr int kDownloadFailed = -4;

    explicit LoginThread(QThread* parent = nullptr);

    // Ignored (logged) while the worker runs.
    void setValue(QString phone, QString password, int mode);

signals:
    // Login result: 0 or the service's code, and the service's error text.
    void invoke_login(int val, QString err);
    // Logout finished: 0, or kLocalFilesFailed with what could not be put
    // back (the account then stays signed in).
    void invoke_logout(int val, QString err);

protected:
    void run() override;

private:
    void login(const QString& phone, const QString& password);
    void logout();
    // Puts the user's files back and signs out, as if the login had failed.
    void undoLogin(const QString& why);
    void signOut(const QString& why);

    QString phone;
    QString password;
    int mode = Login;
};
