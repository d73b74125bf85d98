#include "userdictdialog.h"

#include <QRegExp>
#include <QRegExpValidator>

#include "button_styles.h"
#include "support/dialog_frame.h"
#include "ui_userdictdialog.h"
#include "wtk/theme.h"

UserDictDialog::UserDictDialog(QWidget* parent) : wtk::FramedDialog(parent), ui(new Ui::UserDictDialog) {
    ui->setupUi(this);
    dialog_frame::apply(this);

    ui->lineEdit->setValidator(new QRegExpValidator(QRegExp("[a-z]+"), this));
    // Neither a comma nor a line break: either would cut the phrase's line
    // in usercustom.bin (a line break can still be pasted into a line edit).
    ui->lineEdit_2->setValidator(new QRegExpValidator(QRegExp("[^,\\r\\n]+"), this));
    ui->comboBox_hx->setEditable(true);
    ui->comboBox_hx->setInsertPolicy(QComboBox::NoInsert);
    ui->comboBox_hx->setMaxCount(32);
    ui->comboBox_hx->setMaxVisibleItems(32);
    ui->comboBox_hx->setValidator(new QRegExpValidator(QRegExp("[1-9][0-9]{0,1}"), this));
    ui->comboBox_hx->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    wtk::followTheme(this, [this](bool dark) {
        ui->pushButton_2->setStyleSheet(button_styles::filled(dark));
        ui->pushButton_3->setStyleSheet(button_styles::outlined(dark));
    });
    clear();
}

UserDictDialog::~UserDictDialog() { delete ui; }

// An empty position would be saved as "key=,phrase", a line the module
// skips: the phrase would never show. The hint under the field says so.
void UserDictDialog::showPositionHint(bool missing) {
    ui->label_8->setText(missing ? QStringLiteral("<font color = #FF0000 >* 不能为空，取值范围1-99</font>")
                                 : QStringLiteral("<font color = #FF0000 >*</font> 取值范围1-99"));
}

void UserDictDialog::clear() {
    ui->lineEdit->clear();
    ui->lineEdit_2->clear();
    ui->comboBox_hx->setCurrentIndex(0);
    ui->comboBox_hx->setEditText(ui->comboBox_hx->itemText(0));
    mode = 0;
    ui->label_5->hide();
    ui->label_6->hide();
    showPositionHint(false);
}

void UserDictDialog::setValue(QString key, QString value, QString number) {
    ui->lineEdit->setText(key);
    ui->lineEdit_2->setText(value);
    ui->comboBox_hx->setCurrentText(number);
    mode = 1;
}

void UserDictDialog::on_pushButton_2_released() {
    const QString key = ui->lineEdit->text();
    const QString value = ui->lineEdit_2->text();
    const QString pos = ui->comboBox_hx->currentText();
    ui->label_5->setVisible(key.isEmpty());
    showPositionHint(pos.isEmpty());
    if (value.isEmpty()) {
        ui->label_6->show();
        return;
    }
    ui->label_6->hide();
    if (key.isEmpty() || pos.isEmpty()) return;

    if (mode == 0) {
        emit newUserDict(key, pos, value);
    } else {
        emit updateUserDict(key, pos, value);
    }
    clear();
    accept();
}

void UserDictDialog::on_pushButton_3_released() {
    clear();
    reject();
}
