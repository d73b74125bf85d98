// Mouse input and waiting for the pad's tests.
#pragma once

#include <QPoint>
#include <QVariant>

#include <functional>
#include <vector>

class QWidget;

namespace pad_test {

// Left-button events at a widget position (the global position follows).
void press(QWidget* widget, QPoint at);
void drag(QWidget* widget, QPoint to);
void release(QWidget* widget, QPoint at);
void rightPress(QWidget* widget, QPoint at);
// Press at the first point, drag through the others, release at the last.
void stroke(QWidget* widget, const std::vector<QPoint>& points);
void click(QWidget* widget, QPoint at);

// Runs the event loop until `done` holds; false after 20 s.
bool waitUntil(const std::function<bool()>& done);

// A result list as the canvas hands it to the pages.
QVariantList results(const std::vector<std::pair<const char*, const char*>>& pinyinAndWords);

}  // namespace pad_test
