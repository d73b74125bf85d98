// Signing in to the online service with a mobile number and a password, and
// signing out.
//
// While an account is signed in, ~/.config/wenlora/userdict.bin,
// usercustom.bin and inputmethod.ini are the account's copies; the user's own
// files wait beside them as "<name>.bak" and come back at logout. The swap
// never overwrites a ".bak" that holds the user's own file, so a second login,
// a failed download or a crash part-way loses nothing (user_file_swap.h).
//
// Modal run: 1 after a successful login (loginSuccess was emitted first),
// 0 after the user went on to registration or password recovery and closed
// that dialog, -1 when closed by its close button.
//
// A login that has not answered within 60 s is shown as "登录超时"; its worker
// is never stopped by force. If it later succeeds, the login is undone (the
// user's files come back, the account is signed out) so that nothing
// contradicts what the user was told; a later failure changed nothing. No
// new login starts while it runs.
//
// A login whose account data cannot be downloaded fails ("账号数据下载失败，
// 请稍后重试") and leaves the user's files as they were.
#pragma once

#include <QMovie>
#include <QString>
#include <QTimer>

#include "loginthread.h"
#include "wtk/framed_dialog.h"

namespace Ui {
class UserLoginDialog;
}

class UserLoginDialog : public wtk::FramedDialog {
    Q_OBJECT

public:
    explicit UserLoginDialog(QWidget* parent = nullptr);
    // Waits for a running login or logout to finish its file work.
    ~UserLoginDialog() override;

    // Empty fields, no error texts, no busy overlay, timer stopped.
    void clear();
    // Starts the logout (the account's files deleted, the user's ".bak"
    // files restored, then the online logout) and returns at once;
    // logoutNotify follows on the GUI thread. Requested while a login still runs, it
    // starts right after that login has ended.
    void logout();
    // Deletes the signed-in account on the service, blocking the calling
    // thread; changes no file and no dialog state.
    void unregister();

signals:
    void loginSuccess(QString nickname);
    // A logout ended: 0 signed out; LoginThread::kLocalFilesFailed when the
    // user's files could not be put back (logoutFailed came first, saying
    // which), and the account stays signed in.
    void logoutNotify(int code);
    void logoutFailed(QString error);

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_login(int val, QString err);
    void login_timeout();
    void worker_finished();

private:
    bool validate();
    void showBusy(bool busy);
    void startWorker(const QString& phone, const QString& password, int mode);
    // Logout or undo: at once, or when the running worker has ended.
    void queueWorker(int mode);
    // Registration or recovery, modally: back here when it succeeded, and
    // this dialog closes too when that one was closed by its close button.
    void runSideDialog(QDialog& dialog, const char* doneLog, const char* closedLog);

    Ui::UserLoginDialog* ui;
    LoginThread loginThread;
    QTimer timer;
    QMovie movie;
    bool timedOut = false;
    int pendingMode = -1;  // a LoginThread::Mode to start when the worker ends
};
