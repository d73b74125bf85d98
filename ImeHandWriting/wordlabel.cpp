#include "wordlabel.h"

#include <QMouseEvent>

WordLabel::WordLabel(QWidget* parent) : wtk::ThemedLabel(parent) {}

void WordLabel::setIndex(const int& value) { index = value; }

int WordLabel::getIndex() const { return index; }

void WordLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !text().isEmpty()) emit label_clicked("fristscreen", text());
    // The plain widget handling leaves the event unaccepted, so it travels on.
    QWidget::mousePressEvent(event);
}

void WordLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!text().isEmpty()) emit label_mouse_move(index);
    QWidget::mouseMoveEvent(event);
}
