// The editor of one custom phrase: abbreviation (1-16 letters a-z), position
// among the candidates (1-99) and phrase (1-63 characters, no comma). Its
// validators only let valid text in; empty fields are reported under the
// field. A confirmed phrase goes to the owner by signal, the dialog never
// touches the table or the file.
//
// Use: clear() then exec() to add, setValue() then exec() to edit. The signal
// is emitted before exec() returns.
#pragma once

#include "wtk/framed_dialog.h"

namespace Ui {
class UserDictDialog;
}

class UserDictDialog : public wtk::FramedDialog {
    Q_OBJECT

public:
    explicit UserDictDialog(QWidget* parent = nullptr);
    ~UserDictDialog() override;

    // Empty fields, position "1", add mode, no error texts.
    void clear();
    // Fills the fields with a row to edit; edit mode.
    void setValue(QString key, QString value, QString number);

signals:
    // Abbreviation, position, phrase, as the fields hold them.
    void newUserDict(QString key, QString pos, QString value);
    void updateUserDict(QString key, QString pos, QString value);

private slots:
    void on_pushButton_2_released();
    void on_pushButton_3_released();

private:
    void showPositionHint(bool missing);
    Ui::UserDictDialog* ui;
    int mode = 0;  // 0 add, 1 edit
};
