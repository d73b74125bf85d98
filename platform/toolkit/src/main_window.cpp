/*
 * A frameless main window with the built-in title bar in its menu bar's place. Title and icon
 * reach the bar through the window's change signals, and the bar's requests come back as
 * showMinimized() and close().
 */
#include "wtk/main_window.h"

#include "wtk/title_bar.h"

namespace wtk {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint), titleBar_(new TitleBar(this)) {
    setMenuWidget(titleBar_);
    connect(titleBar_, &TitleBar::minimizeRequested, this, &QWidget::showMinimized);
    connect(titleBar_, &TitleBar::closeRequested, this, &QWidget::close);
    connect(this, &QWidget::windowTitleChanged, titleBar_, &TitleBar::setTitle);
    connect(this, &QWidget::windowIconChanged, titleBar_, &TitleBar::setIcon);
    // The signal reports later changes only, so the present icon is handed over here.
    titleBar_->setIcon(windowIcon());
}

void MainWindow::setTitlebarShadowEnabled(bool enabled) { titleBar_->setShadowEnabled(enabled); }

bool MainWindow::titlebarShadowEnabled() const { return titleBar_->shadowEnabled(); }

}  // namespace wtk
