/*
 * Both constructors only hand their arguments to QLabel, adding no state or painting.
 */
#include "wtk/themed_label.h"

namespace wtk {

ThemedLabel::ThemedLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {}

ThemedLabel::ThemedLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags) {}

}  // namespace wtk
