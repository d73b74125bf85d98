// What registration and password recovery share: a mobile number, a
// verification code sent to it, a password typed twice, and one request to
// the service guarded by a 60 s time-out. The two dialogs differ only in
// their form's texts, the code request's flow, the answers that refuse a
// code request, the agreement box of registration and the final call.
//
// Order of service calls: sendVerify (worker), verifyCode (GUI thread, at
// submit, only for the number the code was sent to), then the request
// (worker). Workers are never destroyed while they run: when the dialog goes
// away first, they are left to end on their own and then deleted.
//
// The slots are found by name by the forms' setupUi.
#pragma once

#include <QMovie>
#include <QString>
#include <QTimer>

#include "wtk/framed_dialog.h"

class AccountRequestThread;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class verifyCodeThread;

class PhoneVerifyDialog : public wtk::FramedDialog {
    Q_OBJECT

public:
    ~PhoneVerifyDialog() override;

    // Back to an empty form page ("重新注册" / "重新找回").
    void clear();

protected:
    // The widgets both forms have (object names as in the forms); the two
    // agreement widgets only in registration.
    struct Form {
        QWidget* widget_main;
        QWidget* widget_wait;
        QWidget* widget_succ;
        QWidget* widget_fail;
        QLineEdit* lineEdit;    // number
        QLineEdit* lineEdit_2;  // code
        QLineEdit* lineEdit_3;  // password
        QLineEdit* lineEdit_4;  // confirmation
        QPushButton* pushButton;    // submit
        QPushButton* pushButton_2;  // get code
        QLabel* label_phone;
        QLabel* label_verify;
        QLabel* label_pwd;
        QLabel* label_pass;
        QLabel* label_5;  // caption of the confirmation; shows the time-out
        QLabel* label_gif;
        QCheckBox* checkBox = nullptr;
        QLabel* label_pri = nullptr;
    };
    struct Texts {
        int flow;                // ZuAccountFlowNotype
        int refusedCode;         // the code request's answer that means "not for this number"
        QString refusedText;     // shown under the number for it
        QString submitBusyText;  // submit button while the request runs; empty keeps the text
        QString timeoutText;     // "注册超时" / "操作超时"
    };

    PhoneVerifyDialog(QWidget* parent, AccountRequestThread* worker, Texts texts);
    // Called by the subclass once its form is set up.
    void initForm(const Form& form);

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();
    void on_pushButton_succ_clicked();
    void on_pushButton_fail_clicked();
    void on_verify_code(int rc);
    void on_register(int rc);
    void register_timeout();
    void verify_display();
    void request_finished();

private:
    bool checkPhone();
    bool checkPasswords();
    bool checkAgreement(bool phoneAndCodeOk);
    void stopCountdown();
    void updateCodeButton();
    void showError(QLabel* label, const QString& text);

    Form f{};
    Texts texts;
    AccountRequestThread* requestThread;
    verifyCodeThread* codeThread;
    QMovie waitMovie;
    QTimer timeoutTimer;
    bool timedOut = false;
    QTimer countdownTimer;
    int countdown = 60;
    QString codePhone;
    QString confirmCaption;
};
