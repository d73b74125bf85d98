/*
 * Fills a form with the caller's texts and turns its two buttons into the dialog's result. The
 * button slots have no connect call here: setupUi ties them to the buttons by their
 * on_<object>_released names, so renaming a button in the form breaks the link.
 */
#include "suredialog.h"

#include "button_styles.h"
#include "shared_resources.h"
#include "ui_suredialog.h"
#include "wtk/theme.h"

SureDialog::SureDialog(QWidget* parent) : wtk::FramedDialog(parent), ui(new Ui::SureDialog) {
    // Registered before setupUi, so that a picture the form names can be found while it is built.
    shared_widgets::initResources();
    ui->setupUi(this);
    setWindowTitle("");
    // height() is read after setupUi, so the bottom margin depends on the dialog's size at this
    // point.
    setContentsMargins(0, 2, 0, height() - 20);
    setCloseButtonVisible(true);
    ui->label->setStyleSheet("QLabel{font: 11pt 'Noto Sans CJK TC Bold';}");
    ui->label_3->setStyleSheet("QLabel{font: 10pt;}");
    wtk::followTheme(this, [this](bool dark) {
        ui->pushButton_2->setStyleSheet(button_styles::filled(dark));
        ui->pushButton_3->setStyleSheet(button_styles::outlined(dark));
    });
}

SureDialog::~SureDialog() { delete ui; }

void SureDialog::setTitleString(const QString& title) { ui->label->setText(title); }

void SureDialog::setContentString(const QString& content) { ui->label_3->setText(content); }

void SureDialog::setLeftButtonString(const QString& text) { ui->pushButton_2->setText(text); }

void SureDialog::setRightButtonString(const QString& text) { ui->pushButton_3->setText(text); }

void SureDialog::setRightButtonVisible(bool visible) { ui->pushButton_3->setVisible(visible); }

void SureDialog::on_pushButton_2_released() { accept(); }

void SureDialog::on_pushButton_3_released() { reject(); }
