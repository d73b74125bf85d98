/*
 * Swaps a tool button's icon as the pointer enters, presses or leaves, and passes each event on to
 * QToolButton so that clicking still works.
 */
#include "custombutton.h"

#include <QIcon>
#include <QMouseEvent>

CustomeButton::CustomeButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMouseTracking(true);
}

void CustomeButton::setIcons(QString normal, QString hover, QString press) {
    normalIcon = normal;
    hoverIcon = hover;
    pressIcon = press;
    setIcon(QIcon(normalIcon));
}

void CustomeButton::mousePressEvent(QMouseEvent* event) {
    // buttons() holds all buttons now down, so a right press during a left one also counts.
    if (event->buttons() & Qt::LeftButton) setIcon(QIcon(pressIcon));
    QToolButton::mousePressEvent(event);
}

void CustomeButton::enterEvent(QEvent* event) {
    setIcon(QIcon(hoverIcon));
    QToolButton::enterEvent(event);
}

void CustomeButton::leaveEvent(QEvent* event) {
    setIcon(QIcon(normalIcon));
    QToolButton::leaveEvent(event);
}
