/*
 * Keeps one symbol panel in step with two pieces of state, the style number and the one-row flag.
 * A style click or an expand or collapse click changes that state and then rebuilds the panel: it
 * is emptied, filled from the table the state selects, and placed by that table's column and row
 * counts. A theme change takes another path, which restyles the buttons and the cells already
 * there without rebuilding.
 */
#include "symbolpanelbar.h"

#include <QButtonGroup>
#include <QPushButton>

#include "hw_symbol_tables.h"
#include "specialsymbol.h"
#include "state_icons.h"
#include "wtk/theme.h"
#include "wtk/theme_colours.h"

namespace {

const int kCellWidth = 30;
const int kCellHeight = 28;

// One style button: its own corners and borders (`shape`), and those it
// keeps when checked.
QString styleButtonSheet(bool light, const QString& shape, const QString& checkedShape) {
    // The arguments follow the placeholder numbers, not their place in the text: %5 is the checked
    // background although %4 comes last. The checked rule sets all four borders again, so a button
    // that rests without a right border gets one while checked.
    return QStringLiteral("QPushButton{background:%1;border:1px solid %2;%3outline:none;font:9pt;}"
                          "QPushButton:checked{background:%5;color:#ffffff;border:1px solid #C3C4C6;%4}")
        .arg(light ? "#E7F3FF" : "#424242", light ? "#C3C4C6" : "#797c83 60%", shape, checkedShape,
             light ? "#1987f6" : wtk::selectedBackground(true));
}

// The left border is left out at rest, but the hover rule sets the whole border, so the left edge
// shows while the button is pointed at.
QString expandButtonSheet(bool light, bool centredIcons) {
    QString sheet = QStringLiteral("QPushButton{border:1px solid %1;border-top-right-radius:4px;"
                                   "border-bottom-right-radius:4px;border-left:none;outline:none;%2%3}"
                                   "QPushButton:hover{border:1px solid #1987F6;}")
                        .arg(light ? "#C3C4C6" : "#797c83 60%",
                             light ? QString() : QStringLiteral("background-color:#424242;"),
                             centredIcons ? QStringLiteral("background-repeat:no-repeat;background-position:center;")
                                          : QString());
    return sheet;
}

}  // namespace

SymbolPanelBar::SymbolPanelBar(SpecialSymbol* panel_, XPushButton* expand, XPushButton* collapse,
                               QButtonGroup* styles, QObject* parent)
    : QObject(parent), panel(panel_), expandButton(expand), collapseButton(collapse), styleButtons(styles) {}

void SymbolPanelBar::paintSpicificSymbols() {
    panel->clearLayout();
    const PadSymbolTable* table = nullptr;
    switch (style) {
    // The editing keys reset the row state. After the whole letters table, choosing style 0 and
    // then style 2 shows mini_textShuZi, not the whole digits table.
    case 0:
        table = wtk::ThemeManager::instance()->themeType() == wtk::LightType ? &mini_gongneng : &mini_gongneng_dark;
        oneRowFlag = true;
        expandButton->show();
        collapseButton->hide();
        break;
    case 1: table = oneRowFlag ? &mini_textBiaoDian : &textBiaoDian; break;
    case 2: table = oneRowFlag ? &mini_textShuZi : &textShuZi; break;
    case 3: table = oneRowFlag ? &mini_textZiMu : &textZiMu; break;
    default: return;
    }
    // The size passed here does not last: setSpecificalPos sets the panel's geometry afterwards in
    // both of its branches.
    panel->addControls(200, 10, *table, style != 0);
    setSpecificalPos(table->first().size(), table->size());
}

void SymbolPanelBar::setSpecificalPos(int columns, int rows) {
    expandButton->setEnabled(style != 0);
    collapseButton->setEnabled(style != 0);
    // isHidden() reports an explicit hide, so the choice also holds while the window itself is not
    // shown yet. mapTo() below needs the panel's parent to be an ancestor of this button.
    XPushButton* anchor = expandButton->isHidden() ? collapseButton : expandButton;
    if (anchor->geometry().left() != 0) {
        const QRect at(anchor->mapTo(panel->parentWidget(), QPoint(0, 0)), anchor->size());
        QRect place;
        // QRect's right and bottom are inclusive, hence the -1 and +1. With the button's left at
        // 300 and 7 columns, right is 299 and left is 299 - 210 + 1 = 90, so the width is 210.
        // Bottoms are aligned, so further rows grow upwards.
        place.setRight(at.left() - 1);
        place.setBottom(at.bottom());
        place.setLeft(place.right() - kCellWidth * columns + 1);
        place.setTop(place.bottom() - kCellHeight * rows + 1);
        panel->setGeometry(place);
    } else {
        panel->setGeometry(20, 358, 300, 28);  // not laid out yet
    }
    panel->show();
}

void SymbolPanelBar::expandClicked(bool expand) {
    // The flag is flipped, not set from `expand`, so calls have to alternate; showing one button
    // and hiding the other provides for that.
    if (style != 0) oneRowFlag = !oneRowFlag;
    expandButton->setVisible(!expand);
    collapseButton->setVisible(expand);
    paintSpicificSymbols();
}

void SymbolPanelBar::FuncStyleChanged(int id) {
    if (id == style) {
        // A click toggles a checkable button, so the current one is checked again here and the
        // panel stays as it is.
        styleButtons->button(id)->setChecked(true);
        return;
    }
    if (QAbstractButton* chosen = styleButtons->button(id)) chosen->setChecked(true);
    if (QAbstractButton* old = styleButtons->button(style)) old->setChecked(false);
    // Set only after the old button was looked up by it, and before the rebuild that reads it.
    style = id;
    paintSpicificSymbols();
}

void SymbolPanelBar::paintTheme(bool light, bool centredIcons) {
    const QString leftCorners = QStringLiteral("border-top-left-radius:4px;border-bottom-left-radius:4px;");
    const QString rightCorners = QStringLiteral("border-top-right-radius:4px;border-bottom-right-radius:4px;");
    const QString noRight = QStringLiteral("border-right:none;");
    styleButtons->button(0)->setStyleSheet(styleButtonSheet(light, leftCorners + noRight, leftCorners));
    styleButtons->button(1)->setStyleSheet(styleButtonSheet(light, noRight, QString()));
    styleButtons->button(2)->setStyleSheet(styleButtonSheet(light, noRight, QString()));
    styleButtons->button(3)->setStyleSheet(styleButtonSheet(light, rightCorners, rightCorners));
    setStateIcons(expandButton, "zhankai", !light);
    setStateIcons(collapseButton, "shouqi", !light);
    expandButton->setStyleSheet(expandButtonSheet(light, centredIcons));
    collapseButton->setStyleSheet(expandButtonSheet(light, centredIcons));
    panel->updateThemeEvent(light);
}
