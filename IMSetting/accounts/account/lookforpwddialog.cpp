/*
 * Sets up the shared phone-and-code dialog for password recovery by giving it a LookforThread, the
 * recovery flow, its texts and, once setupUi() has created them, the form's widgets.
 */
#include "lookforpwddialog.h"

#include <nubi/ZuTypes.h>

#include "accountrequestthread.h"
#include "ui_lookforpwddialog.h"

namespace {

constexpr int kNumberNotRegistered = 6;

}  // namespace

LookforPwdDialog::LookforPwdDialog(QWidget* parent)
    : PhoneVerifyDialog(parent, new LookforThread(),
                        Texts{ZU_ACCOUNT_FLOW_RECOVER, kNumberNotRegistered, "此手机号未注册过", "确       定", QString(),
                              "操作超时"}),
      ui(new Ui::LookforPwdDialog) {
    ui->setupUi(this);
    initForm(commonForm(ui));
}

LookforPwdDialog::~LookforPwdDialog() { delete ui; }
