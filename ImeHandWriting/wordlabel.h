// A label showing one candidate on the handwriting pad's pages. A left click
// on a label with text asks for that text to be committed
// (label_clicked("fristscreen", text), connected to the canvas's
// HWOperator); moving over it reports its index, so the single-character
// page can preview the candidate. Events then go on to the parent widgets.
#pragma once

#include "wtk/themed_label.h"

class WordLabel : public wtk::ThemedLabel {
    Q_OBJECT

public:
    explicit WordLabel(QWidget* parent = nullptr);

    void setIndex(const int& index);
    int getIndex() const;

signals:
    void label_clicked(QString key, QString text);
    void label_mouse_move(int indent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int index = 0;
};
