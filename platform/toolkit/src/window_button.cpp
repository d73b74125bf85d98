/*
 * Paints a close cross or a minimise bar from the widget's own state. Enter and leave events flip
 * the hover flag and ask for a repaint; painting then picks the colour from that flag, the pressed
 * state and the kind. Clicks are left to QAbstractButton.
 */
#include "window_button.h"

#include <QPainter>

namespace wtk {

WindowButton::WindowButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(kind == Kind::Close ? tr("Close") : tr("Minimize"));
    resize(sizeHint());
}

QSize WindowButton::sizeHint() const { return QSize(24, 24); }

void WindowButton::enterEvent(QEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void WindowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hot = hovered_ || isDown();
    QColor ink = palette().color(QPalette::WindowText);
    if (hot && kind_ == Kind::Close) ink = QColor(0xe1, 0x3c, 0x3c);
    if (hot && kind_ == Kind::Minimize) ink = QColor(0x19, 0x87, 0xf6);
    QPen pen(ink, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // At the hinted 24 by 24 this leaves a 10 by 10 box: the cross runs between (7, 7) and (17,
    // 17), the bar lies at y = 12.
    const QRectF box = QRectF(rect()).adjusted(7, 7, -7, -7);
    if (kind_ == Kind::Close) {
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
    } else {
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    }
}

}  // namespace wtk
