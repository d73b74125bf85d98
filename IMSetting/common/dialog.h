// The double-pinyin plan chooser: a list of the seven plans with a picture
// of the selected plan's keyboard. "确定" reports the chosen plan (1 to 7)
// with planChanged and closes; "取消" and the close button change nothing;
// "恢复默认" only selects plan 1, which "确定" then reports. The dialog
// remembers the last reported plan (or the one the owner set); reset()
// shows it again before the next opening. A plan outside 1 to 7 shows
// plan 1, the plan the engine then types with.
#pragma once

#include <QImage>
#include <QString>

#include "wtk/framed_dialog.h"

namespace Ui {
class Dialog;
}

class Dialog : public wtk::FramedDialog {
    Q_OBJECT

public:
    Dialog(int plan, QWidget* parent = nullptr);
    ~Dialog() override;

    void reset();
    // Remembers `plan` (outside 1 to 7: plan 1) and shows it, as reset().
    void setPlan(int plan);
    // Shows the picture of `plan` for the current theme; a plan without a
    // picture leaves the previous one.
    void showImage(int plan);

    int plan() const { return plan_; }
    // The picture on show, empty before the first one.
    QString shownImagePath() const { return shownImage_; }

signals:
    void planChanged(const int& index);

private slots:
    void on_pushButton_released();
    void on_comboBox_currentIndexChanged(int index);
    void on_pushButton_2_released();
    void on_pushButton_3_released();

private:
    Ui::Dialog* ui;
    QImage image_;
    int plan_;
    QString shownImage_;
};
