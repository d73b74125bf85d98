// Recovery of a forgotten password (phoneverifydialog.h has the flow): the
// account's number, a code sent to it and a new password twice. Ends accepted
// only through "返回登录" on the success page.
#pragma once

#include "phoneverifydialog.h"

namespace Ui {
class LookforPwdDialog;
}

class LookforPwdDialog : public PhoneVerifyDialog {
    Q_OBJECT

public:
    explicit LookforPwdDialog(QWidget* parent = nullptr);
    ~LookforPwdDialog() override;

private:
    Ui::LookforPwdDialog* ui;
};
