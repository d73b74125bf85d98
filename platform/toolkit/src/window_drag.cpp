/*
 * Drags a window by the mouse: a left press stores the pointer's offset from the frame corner,
 * moves keep it, and the left release ends the drag.
 */
#include "wtk/window_drag.h"

#include <QMouseEvent>
#include <QWidget>

namespace wtk {

bool WindowDrag::press(QWidget* window, const QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    active_ = true;
    offset_ = event->globalPos() - window->frameGeometry().topLeft();
    return true;
}

bool WindowDrag::move(QWidget* window, const QMouseEvent* event) {
    if (!active_) return false;
    // Frame at (100, 50) pressed at (130, 60): with the pointer at (200, 100) it goes to (170,
    // 90).
    window->move(event->globalPos() - offset_);
    return true;
}

bool WindowDrag::release(const QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !active_) return false;
    active_ = false;
    return true;
}

}  // namespace wtk
