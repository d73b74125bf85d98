// Registration of an online account (phoneverifydialog.h has the flow): the
// number, a code sent to it, a password twice and the accepted user agreement
// and privacy policy. Ends accepted only through "返回登录" on the success
// page; the close button ends it without acceptance.
#pragma once

#include "phoneverifydialog.h"

namespace Ui {
class UserRegDialog;
}

class UserRegDialog : public PhoneVerifyDialog {
    Q_OBJECT

public:
    explicit UserRegDialog(QWidget* parent = nullptr);
    ~UserRegDialog() override;

    // The web host of the agreement and privacy pages: the settings key
    // user_info/web_host, else kDefaultWebHost.
    static QString webHost();
    static const char* const kDefaultWebHost;

private slots:
    void openLink(const QString& link);

private:
    Ui::UserRegDialog* ui;
};
