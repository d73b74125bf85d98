#include "TableStyleLabel.h"

TableStyleLabel::TableStyleLabel(QWidget* parent) : wtk::ThemedLabel(parent) {
    setAttribute(Qt::WA_MouseTracking);
}

void TableStyleLabel::setCustomStyle(const bool& plain) {
    setStyleSheet(plain ? QStringLiteral("font: 10pt 'Noto Sans';")
                        : QStringLiteral("font: 10pt 'Noto Sans';color:#FFFFFF;background-color:#1987F6;"));
}
