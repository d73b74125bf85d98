/*
 * Restyles one tab label by replacing its whole style sheet; the selected look takes its blue from
 * the theme at the moment of the call, so a theme change needs another call.
 */
#include "TableStyleLabel.h"

#include "wtk/theme.h"
#include "wtk/theme_colours.h"

TableStyleLabel::TableStyleLabel(QWidget* parent) : wtk::ThemedLabel(parent) {
    setAttribute(Qt::WA_MouseTracking);
}

void TableStyleLabel::setCustomStyle(const bool& plain) {
    const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
    setStyleSheet(plain ? QStringLiteral("font: 10pt 'Noto Sans';")
                        : QStringLiteral("font: 10pt 'Noto Sans';color:#FFFFFF;background-color:%1;")
                              .arg(wtk::selectedBackground(dark)));
}
