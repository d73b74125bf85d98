// How readable the texts of a window are, measured on what is drawn.
//
// The window is rendered once; for each visible text (labels, buttons,
// check boxes, radio buttons, combo boxes, line edits and the items of item
// views) the ground is the colour most pixels of the text's area have, and
// the ink is the colour the widget asks for (palette and style sheet) when
// that colour really appears among the text's pixels and no pixel goes
// beyond it; otherwise the pixel that stands out most from the ground. Contrast is the WCAG ratio of the
// two, 1 to 21.
//
// Disabled widgets are left out: a greyed-out control is meant to recede.
// Disabled items of a usable view are measured: they are its content.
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
};

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// Every text of `window` that a user sees now.
QVector<TextContrast> measureTexts(QWidget* window);

// Widgets (object names) that the light design draws below 4.5:1, each with
// the lowest ratio it may have.
using DesignFloors = QVector<QPair<QString, double>>;

// The texts of `window` below 4.5:1 in the theme of the moment, one line
// each; empty when all are readable. The light theme keeps `lightDesign`.
std::string unreadableTexts(QWidget* window, const DesignFloors& lightDesign = {});

// Opens a window in the light theme, then switches to dark and back, and
// after each step collects `unreadable()`; the report names the step.
std::string unreadableAcrossThemeSwitches(const std::function<void()>& open,
                                          const std::function<std::string()>& unreadable);
// The same for a window opened in the dark theme.
std::string unreadableStartedDark(const std::function<void()>& open,
                                  const std::function<std::string()>& unreadable);

}  // namespace wenlora::testing
