// The two-button question of the Qt programs: a title, a warning sign, a
// message (rich text, so "<br>" breaks the line) and the buttons "确定"
// (accept, 1) and "取消" (reject, 0); the close button gives -1.
#pragma once

#include "wtk/framed_dialog.h"

namespace Ui {
class SureDialog;
}

class SureDialog : public wtk::FramedDialog {
    Q_OBJECT

public:
    explicit SureDialog(QWidget* parent = nullptr);
    ~SureDialog() override;

    void setTitleString(const QString& title);
    void setContentString(const QString& content);
    void setLeftButtonString(const QString& text);
    void setRightButtonString(const QString& text);
    // A notice needs only the left button.
    void setRightButtonVisible(bool visible);

private slots:
    void on_pushButton_2_released();
    void on_pushButton_3_released();

private:
    Ui::SureDialog* ui;
};
