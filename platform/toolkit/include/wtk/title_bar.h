// The built-in title bar of wtk::MainWindow: the window's icon and title,
// a minimise and a close button, dragging the window, and a soft shadow
// along its lower edge that can be switched off.
#pragma once

#include <QWidget>

#include "wtk/window_drag.h"

class QLabel;

namespace wtk {

class WindowButton;

class TitleBar : public QWidget {
    Q_OBJECT

public:
    explicit TitleBar(QWidget* parent = nullptr);

    void setShadowEnabled(bool enabled);
    bool shadowEnabled() const { return shadow_; }

    QLabel* titleLabel() const { return title_; }

public slots:
    void setTitle(const QString& title);
    void setIcon(const QIcon& icon);

signals:
    void minimizeRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* icon_;
    QLabel* title_;
    WindowButton* minimize_;
    WindowButton* close_;
    bool shadow_ = true;
    WindowDrag drag_;
};

}  // namespace wtk
