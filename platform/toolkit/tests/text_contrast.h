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
// Disabled widgets and items are left out: a greyed-out control is meant to
// recede.
#pragma once

#include <QColor>
#include <QString>
#include <QVector>

#include <string>

class QWidget;

namespace wenlora::testing {

struct TextContrast {
    QString name;   // object name of the widget that shows the text
    QString where;  // object path and the text, for messages
    QColor ink;
    QColor ground;
    double ratio = 1;
};

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// Every text of `window` that a user sees now.
QVector<TextContrast> measureTexts(QWidget* window);

// The texts below `minimum`, one line each; empty when all are readable.
// `exceptions` names widgets (object names) whose designed contrast is lower
// and gives the lowest ratio each may have.
std::string unreadableTexts(const QVector<TextContrast>& texts, double minimum,
                        const QVector<QPair<QString, double>>& exceptions = {});

}  // namespace wenlora::testing
