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
        QPushButton* pushButton_succ;
        QPushButton* pushButton_fail;
        QLabel* label_phone;
        QLabel* label_verify;
        QLabel* label_pwd;
        QLabel* label_pass;
        QLabel* label_gif;
        QCheckBox* checkBox = nullptr;
        QLabel* label_pri = nullptr;
    };
    struct Texts {
        int flow;                // ZuAccountFlowNotype
        int refusedCode;         // the code request's answer that means "not for this number"
        QString refusedText;     // shown under the number for it
        QString submitText;      // the submit button's own text
        QString submitBusyText;  // its text while the request runs; empty keeps it
        QString timeoutText;     // "注册超时" / "操作超时"
    };

    // The widgets every form has, taken from a uic form record.
    template <class UiForm>
    static Form commonForm(UiForm* ui) {
        Form form;
        form.widget_main = ui->widget_main;
        form.widget_wait = ui->widget_wait;
        form.widget_succ = ui->widget_succ;
        form.widget_fail = ui->widget_fail;
        form.lineEdit = ui->lineEdit;
        form.lineEdit_2 = ui->lineEdit_2;
        form.lineEdit_3 = ui->lineEdit_3;
        form.lineEdit_4 = ui->lineEdit_4;
        form.pushButton = ui->pushButton;
        form.pushButton_2 = ui->pushButton_2;
        form.pushButton_succ = ui->pushButton_succ;
        form.pushButton_fail = ui->pushButton_fail;
        form.label_phone = ui->label_phone;
        form.label_verify = ui->label_verify;
        form.label_pwd = ui->label_pwd;
        form.label_pass = ui->label_pass;
        form.label_gif = ui->label_gif;
        return form;
    }

    // Takes ownership of `worker` (created without parent).
    PhoneVerifyDialog(QWidget* parent, AccountRequestThread* worker, Texts texts);
    // Called by the subclass once its form is set up.
    void initForm(const Form& form);

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();
    void on_pushButton_succ_clicked();
    void on_pushButton_fail_clicked();
    void on_register(int rc);
    void register_timeout();
    void verify_display();

private:
    // Not a slot: connected by the constructor, not by name.
    void on_verify_code(int rc);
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
};
