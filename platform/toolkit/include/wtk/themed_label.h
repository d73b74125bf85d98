// The label the programs' forms use everywhere; it behaves exactly as a
// QLabel and exists so forms name one label type that follows the theme
// through the application's palette.
#pragma once

#include <QLabel>

namespace wtk {

class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ThemedLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit ThemedLabel(const QString& text, QWidget* parent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());
};

}  // namespace wtk
