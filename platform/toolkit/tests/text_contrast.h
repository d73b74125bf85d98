// How readable the texts of a window are, measured on what is drawn.
//
// The window is rendered once; for each visible text (labels, buttons,
// check boxes, radio buttons, combo boxes, line edits and the items of item
// views) the ground is the colour most pixels of the text's area have, and
// the ink is the colour the widget asks for (palette and style sheet) when
// that colour really appears among the text's pixels and no pixel goes
// beyond it; otherwise the pixel that stands out most from the ground.
// Contrast is the WCAG ratio of the two, 1 to 21. A rich text is measured
// colour by colour (its plain words, each colour of its links), each colour
// that is drawn.
//
// Text needs 4.5:1; the hint of an empty field may stay lighter, at 3:1.
// Graphics that carry meaning need 3:1 (WCAG's non-text contrast): the icon
// of a button (its picture's most opaque pixels against the button's
// ground) and the box of a check box or radio button (the pixel of the box
// that stands out most from the widget's ground), ticked or not.
//
// Disabled widgets are left out: a greyed-out control is meant to recede.
// It must recede, though: a disabled button or box whose text (or picture)
// stands out by 3:1 looks usable. Disabled items of a usable view are
// measured: they are its content.
#pragma once

#include <QColor>
#include <QString>
#include <QVector>

#include <functional>
#include <string>

class QWidget;

namespace wenlora::testing {

struct TextContrast {
    QString name;   // object name of the widget that shows the text (the view, for an item)
    QString where;  // object path and the text, for messages
    QColor ink;
    QColor ground;
    double ratio = 1;
    bool placeholder = false;  // the hint of an empty field: 3:1 is enough
};

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// Every text of `window` that a user sees now.
QVector<TextContrast> measureTexts(QWidget* window);
// Every icon and check box or radio button box of `window` a user sees now.
QVector<TextContrast> measureGraphics(QWidget* window);
// The texts of the disabled buttons and boxes of `window`.
QVector<TextContrast> measureDisabledTexts(QWidget* window);
// `ink` as drawn inside `area` (a widget of `window`), on the colour most of
// the area has; ratio 1 when fewer than a few pixels have the ink.
TextContrast measureInk(QWidget* window, QWidget* area, const QColor& ink);

// Widgets (object names) that the light design draws below 4.5:1, each with
// the lowest ratio it may have.
using DesignFloors = QVector<QPair<QString, double>>;

// The texts of `window` below 4.5:1 (hints below 3:1) and its icons and
// boxes below 3:1 in the theme of the moment, and its disabled texts that
// look usable, one line each; empty when all is well. The light theme keeps
// `lightDesign`.
std::string unreadableTexts(QWidget* window, const DesignFloors& lightDesign = {});

// Opens a window in the light theme, then switches to dark and back, and
// after each step collects `unreadable()`; the report names the step.
std::string unreadableAcrossThemeSwitches(const std::function<void()>& open,
                                          const std::function<std::string()>& unreadable);
// The same for a window opened in the dark theme, then switched to light.
std::string unreadableStartedDark(const std::function<void()>& open,
                                  const std::function<std::string()>& unreadable);

}  // namespace wenlora::testing
