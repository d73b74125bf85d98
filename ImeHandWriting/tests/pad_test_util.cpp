/*
 * Builds mouse events by hand and hands them straight to a widget, so a test can write on the pad
 * without a real pointer. The gestures are layered: stroke and click consist of press, drag and
 * release, which differ in the button states they pass to one sender. Delivery is synchronous, but
 * work that a widget puts on a timer needs waitUntil to turn the event loop.
 */
#include "pad_test_util.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <QVariantMap>
#include <QWidget>

namespace pad_test {

namespace {

void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void press(QWidget* widget, QPoint at) { send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }

void drag(QWidget* widget, QPoint to) { send(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton); }

void release(QWidget* widget, QPoint at) {
    send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void rightPress(QWidget* widget, QPoint at) {
    send(widget, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
}

// The list needs at least one point; a single one gives a press and a release in place, with no
// move.
void stroke(QWidget* widget, const std::vector<QPoint>& points) {
    press(widget, points.front());
    for (size_t i = 1; i < points.size(); ++i) drag(widget, points[i]);
    release(widget, points.back());
}

void click(QWidget* widget, QPoint at) {
    press(widget, at);
    release(widget, at);
}

bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is queued; the pause keeps the loop from
        // spinning.
        QThread::msleep(2);
    }
    return true;
}

QVariantList results(const std::vector<std::pair<const char*, const char*>>& pinyinAndWords) {
    QVariantList list;
    for (const auto& item : pinyinAndWords)
        list << QVariantMap{{"pinyin", QString::fromUtf8(item.first)}, {"word", QString::fromUtf8(item.second)}};
    return list;
}

}  // namespace pad_test
