// The dialog base of the companion programs: a frameless QDialog with a thin
// border, a title area whose close button sits in the top right corner, and
// dragging by any free spot. Forms lay their own title text out.
//
// Modal run result (exec()): 1 after accept(), 0 after reject() (Escape
// included), -1 when the user closed the dialog with its close button (or
// the window manager closed it).
#pragma once

#include <QDialog>

#include "wtk/window_drag.h"

class QAbstractButton;

namespace wtk {

class WindowButton;

class FramedDialog : public QDialog {
    Q_OBJECT

public:
    enum { ClosedByUser = -1 };

    explicit FramedDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setCloseButtonVisible(bool visible);
    bool closeButtonVisible() const;
    QAbstractButton* closeButton() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeCloseButton();

    WindowButton* close_;
    bool closeVisible_ = true;
    WindowDrag drag_;
};

}  // namespace wtk
