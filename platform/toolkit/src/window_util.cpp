/*
 * Centres a window, frame included, in the usable area of its screen or else the primary one;
 * without a window or screen nothing moves.
 */
#include "wtk/window_util.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace wtk {

void moveToCenter(QWidget* window) {
    if (!window) return;
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace wtk
