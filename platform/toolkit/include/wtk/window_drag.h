// Moving a frameless window by dragging one of its free spots with the left
// button: shared by the title bar and the dialog base.
#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace wtk {

class WindowDrag {
public:
    // Each returns true when it used the event.
    bool press(QWidget* window, const QMouseEvent* event);
    bool move(QWidget* window, const QMouseEvent* event);
    bool release(const QMouseEvent* event);
    bool active() const { return active_; }

private:
    bool active_ = false;
    QPoint offset_;
};

}  // namespace wtk
