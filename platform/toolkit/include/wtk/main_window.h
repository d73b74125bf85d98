// The main-window base of the companion programs: a frameless QMainWindow
// whose title bar is ours (wtk::TitleBar, the window's menu widget). A
// program that draws its own header hides it with titlebar()->hide().
//
// Forms used with it must not create a QMenuBar: that would replace the
// title bar.
#pragma once

#include <QMainWindow>

namespace wtk {

class TitleBar;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    TitleBar* titlebar() const { return titleBar_; }
    void setTitlebarShadowEnabled(bool enabled);
    bool titlebarShadowEnabled() const;

private:
    TitleBar* titleBar_;
};

}  // namespace wtk
