/*
 * Builds the light and dark palettes and gives one to the running application. applyPalette() sets
 * the palette first and then polishes the widgets under a style sheet again, so that they pick up
 * the new colours. paletteFor() also works without a QApplication, starting from a default
 * palette.
 */
#include "theme_palette.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace wtk {

QPalette paletteFor(ThemeType type) {
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Taken from the style and not from the application's current palette, which is the dark one
    // when the theme switches back to light.
    QPalette light = app ? app->style()->standardPalette() : QPalette();
    light.setColor(QPalette::Window, QColor("#ffffff"));
    light.setColor(QPalette::Highlight, QColor("#1987f6"));
    // Any type but DarkType, UnknownType included, gets the light palette.
    if (type != DarkType) return light;

    QPalette dark;
    const QColor window("#282828"), base("#1e1e1e"), text("#e6e6e6"), muted("#63656b");
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, QColor("#323232"));
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor("#353535"));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Light, QColor("#4a4a4a"));
    dark.setColor(QPalette::Midlight, QColor("#3c3c3c"));
    dark.setColor(QPalette::Mid, QColor("#505050"));
    dark.setColor(QPalette::Dark, QColor("#1a1a1a"));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Link, QColor("#5fb0ff"));
    dark.setColor(QPalette::Highlight, QColor("#1987f6"));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // The light palette's grey hint reaches only 4.3:1 on the dark base.
    dark.setColor(QPalette::PlaceholderText, QColor("#999999"));
    // Must follow the calls above: setColor() without a group sets the disabled colours as well
    // and would overwrite these.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, muted);
    return dark;
}

void applyPalette(ThemeType type) {
    // A program without widgets has no palette to set, yet it can still use ThemeManager, whose
    // constructor calls this.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QApplication::setPalette(paletteFor(type));
    // A widget under a style sheet keeps the palette it was polished with:
    // without a new polish its text stays in the colours of the old theme.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->testAttribute(Qt::WA_StyleSheet)) continue;
        // Unpolishing comes first so that the style lets go of what it set up for the old palette.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

}  // namespace wtk
