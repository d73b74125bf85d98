// The handwriting pad's pen settings dialog: pen colour (seven swatches),
// pen width (three line samples) and whether, and after how many seconds, a
// lifted pen commits the first candidate. It shows what PenStyle holds when
// it is built, changes nothing while the user edits, and stores all four
// settings on OK, then emits planChanged(). When they cannot be stored it
// says so, stays open and shows the stored pen again.
//
// It lives in the namespace handwriting: the shared widgets library the pad
// links carries the settings program's double-pinyin plan chooser, also
// named Dialog, and both classes end up in one program.
#pragma once

#include <QButtonGroup>
#include <QString>

#include "wtk/framed_dialog.h"

class PenStyle;

namespace Ui {
class PenSettingsDialog;
}

namespace handwriting {

class Dialog : public wtk::FramedDialog {
    Q_OBJECT

public:
    explicit Dialog(QWidget* parent = nullptr);
    // The same on a given pen-settings object (tests).
    Dialog(PenStyle* pen, QWidget* parent);
    ~Dialog() override;

    // "dark" for the dark look, anything else the light one.
    void paintTheme(QString theme);
    int currentColor() const { return colorNumber; }

signals:
    void planChanged();

private slots:
    void on_pushButton_released();
    void on_pushButton_2_released();
    void on_pushButton_3_released();
    void on_checkBox_toggled(bool on);
    void inputStyleChanged(int id);

private:
    // Sets every control from the pen settings as stored.
    void showStored();
    void setSwatchSelected(int number, bool selected);

    Ui::PenSettingsDialog* ui;
    QButtonGroup swatches;
    int colorNumber = 0;
    PenStyle* penStyle;
};

}  // namespace handwriting
