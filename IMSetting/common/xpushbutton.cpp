/*
 * Keeps three icons with their source paths and swaps the shown icon on enter, leave and left
 * press. The path setters build an icon, hand it to the icon setters and then record the path.
 */
#include "xpushbutton.h"

#include <QMouseEvent>

XPushButton::XPushButton(QWidget* parent) : QPushButton(parent) {}

XPushButton::XPushButton(const QString& normal, const QString& hover, const QString& press,
                         QWidget* parent)
    : QPushButton(parent) {
    setNormalIcon(normal);
    setHoverIcon(hover);
    setPressIcon(press);
}

void XPushButton::setNormalIcon(const QString& path) {
    // The icon overload clears the stored path, so the path has to be assigned after this call,
    // not before.
    setNormalIcon(QIcon(path));
    normalPath_ = path;
}

void XPushButton::setHoverIcon(const QString& path) {
    setHoverIcon(QIcon(path));
    hoverPath_ = path;
}

void XPushButton::setPressIcon(const QString& path) {
    setPressIcon(QIcon(path));
    pressPath_ = path;
}

void XPushButton::setNormalIcon(const QIcon& icon) {
    normalPath_.clear();
    normal_ = icon;
    setIcon(normal_);
}

void XPushButton::setHoverIcon(const QIcon& icon) {
    hoverPath_.clear();
    hover_ = icon;
}

void XPushButton::setPressIcon(const QIcon& icon) {
    pressPath_.clear();
    press_ = icon;
}

void XPushButton::enterEvent(QEvent* event) {
    setIcon(hover_);
    QPushButton::enterEvent(event);
}

void XPushButton::leaveEvent(QEvent* event) {
    setIcon(normal_);
    QPushButton::leaveEvent(event);
}

void XPushButton::mousePressEvent(QMouseEvent* event) {
    // buttons() holds every button now down, so a right press while the left is held also shows
    // the pressed icon.
    if (event->buttons() & Qt::LeftButton) setIcon(press_);
    QPushButton::mousePressEvent(event);
}
