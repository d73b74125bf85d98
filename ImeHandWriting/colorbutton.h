// A pen-colour swatch: the colour filled inside the button, with the button's
// own style-sheet frame (the selection frame) drawn around it.
#pragma once

#include <QColor>
#include <QPushButton>

class ColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit ColorButton(QWidget* parent = nullptr);

    void setColor(QColor color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};
