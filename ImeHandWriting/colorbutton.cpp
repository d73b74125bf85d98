/*
 * Fills the swatch with its stored colour first, then lets the style-sheet button paint its frame
 * over it.
 */
#include "colorbutton.h"

#include <QPainter>

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {}

void ColorButton::setColor(QColor color) {
    color_ = color;
    update();
}

void ColorButton::paintEvent(QPaintEvent* event) {
    {
        // The block ends this painter before QPushButton::paintEvent opens its own on the same
        // widget.
        QPainter painter(this);
        painter.setBrush(QBrush(color_, Qt::SolidPattern));
        painter.setPen(color_);
        painter.drawRect(QRect(QPoint(3, 3), QPoint(width() - 5, height() - 5)));
    }
    QPushButton::paintEvent(event);
}
