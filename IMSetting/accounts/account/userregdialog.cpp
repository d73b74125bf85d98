/*
 * Adds to the shared phone verification flow what registration needs: its texts, its request
 * worker, the agreement box and the links to the two legal pages. The base runs the whole
 * sequence; this class only fills in the form and opens links in the desktop's browser.
 */
#include "userregdialog.h"

#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

#include <nubi/ZuTypes.h>

#include "accountrequestthread.h"
#include "appconfiguration.h"
#include "ui_userregdialog.h"
#include "wtk/theme.h"
#include "wtk/theme_colours.h"

const char* const UserRegDialog::kDefaultWebHost = "https://help.wenlora.example";

namespace {

constexpr int kNumberRegistered = 100002;

// The links in the theme's link colour (pure blue sinks into the dark
// window, 1.7:1).
QString link(const QString& url, const QString& text, bool dark) {
    // The three-argument arg() replaces all places in one pass, so a percent sequence inside the
    // URL is not taken for a placeholder.
    return QString("<a href=\"%1\"><font color=%2>%3</font></a>").arg(url, wtk::linkColour(dark), text);
}

}  // namespace

UserRegDialog::UserRegDialog(QWidget* parent)
    : PhoneVerifyDialog(parent, new RegThread(),
                        Texts{ZU_ACCOUNT_FLOW_REGISTER, kNumberRegistered, "此手机号已注册过", "注       册", "注册中",
                              "注册超时"}),
      ui(new Ui::UserRegDialog) {
    ui->setupUi(this);
    Form form = commonForm(ui);
    form.checkBox = ui->checkBox;
    form.label_pri = ui->label_pri;
    // The base constructor ran before the widgets existed, so they are handed over only after
    // setupUi.
    initForm(form);

    const QString host = webHost();
    wtk::followTheme(this, [this, host](bool dark) {
        ui->label_6->setText("我已阅读并接受" + link(host + "/linux/help/agreement.html", "用户协议", dark) + "&amp;" +
                             link(host + "/linux/help/private.html", "隐私政策", dark));
    });
    connect(ui->label_6, &QLabel::linkActivated, this, &UserRegDialog::openLink);
}

// The base keeps pointers to the widgets, not to this record; the widgets live until the QWidget
// destructor deletes its children.
UserRegDialog::~UserRegDialog() { delete ui; }

QString UserRegDialog::webHost() {
    QSettings settings(AppConfiguration::settingsFilePath(), QSettings::IniFormat);
    const QString host = settings.value("user_info/web_host").toString().trimmed();
    // A missing key, a plain http address or an upper-case scheme fails this case-sensitive test
    // and gives the default.
    return host.startsWith("https://") ? host : QString(kDefaultWebHost);
}

void UserRegDialog::openLink(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }
