/*
 * Fills the widget with a grid of buttons from a table of strings, which are symbols in text mode
 * and icon paths of editing keys otherwise. A symbol click goes through the signal mapper and
 * carries its text; a key click goes through the button group and carries a number that
 * editingKeyName turns into a name. Both end in triggerTableSymbolPress. clearLayout has to run
 * between two addControls calls, since a widget holds only one layout and the old key group would
 * be lost.
 */
#include "specialsymbol.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QSignalMapper>

#include "hw_symbol_tables.h"
#include "wtk/theme.h"
#include "xpushbutton.h"

namespace {

// The only marker is %2; arg fills the lowest number present, so a single argument lands there.
const QString specificBtn_sytle = QStringLiteral(
    "QPushButton{background-repeat: no-repeat;background-position:center;%2;outline:none;}"
    "QPushButton:hover{background-position:center;outline:none;border: 1px solid #1987F6}");
// updateThemeEvent searches the style sheets for this string and the next, so a cell's sheet must
// contain them unbroken.
const QString kLightCell = QStringLiteral("background-color: #FFFFFF;border: 1px solid #D2DADF;");
const QString kDarkCell = QStringLiteral("background-color: #424242;border: 1px solid #797C83 60%;");

bool lightTheme() { return wtk::ThemeManager::instance()->themeType() == wtk::LightType; }

}  // namespace

SpecialSymbol::SpecialSymbol(QWidget* parent) : QWidget(parent), mapper(new QSignalMapper(this)) {
    setAttribute(Qt::WA_MouseTracking);
    connect(mapper, SIGNAL(mapped(QString)), this, SLOT(on_TalbeSymbol_Press(QString)));
}

SpecialSymbol::~SpecialSymbol() {
    clearLayout();
    delete mapper;
}

// Neighbours share one line: a cell drops its right border unless it is in the last column, and
// its bottom border unless it is in the last row. With 2 rows and 3 columns, cell (0, 2) keeps the
// right border and drops the bottom one.
QString SpecialSymbol::cellStyle(bool light, int row, int column, int rows, int columns) {
    QString cell = light ? kLightCell : kDarkCell;
    if (column != columns - 1) cell += QStringLiteral("border-right: none;");
    if (row != rows - 1) cell += QStringLiteral("border-bottom: none;");
    return specificBtn_sytle.arg(cell);
}

void SpecialSymbol::addControls(int w, int h, const QVector<QVector<QString> >& table, bool textMode) {
    if (!textMode) {
        keyGroup = new QButtonGroup();
        connect(keyGroup, SIGNAL(buttonClicked(int)), this, SLOT(on_functionSymbol_Press(int)));
        nextKeyId = 0;
    }
    const int columns = table.isEmpty() ? 0 : table.first().size();
    setGeometry(0, 0, w * columns, h * table.size());
    grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    const bool light = lightTheme();
    for (int r = 0; r < table.size(); ++r) {
        for (int c = 0; c < table[r].size(); ++c) {
            const QString& cell = table[r][c];
            auto* button = new XPushButton(this);
            // Empty cells get no id, so ids count the filled cells row by row: a first row of key,
            // gap, key yields 0 and 1. on_functionSymbol_Press looks the name up by this number.
            if (textMode)
                connect(button, SIGNAL(clicked()), mapper, SLOT(map()));
            else if (!cell.isEmpty())
                keyGroup->addButton(button, nextKeyId++);
            button->setMinimumSize(30, 28);
            button->setObjectName("toolButton");
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

            QString normal, active;
            if (textMode) {
                // A lone ampersand would be taken as a shortcut mark and not shown; doubled, it
                // shows as one.
                button->setText(cell == QLatin1String("&") ? QStringLiteral("&&") : cell);
                mapper->setMapping(button, button->text());
            } else if (!cell.isEmpty()) {
                normal = cell;
                // Under the dark theme a path ending in -dark.svg gives one ending in -active.svg.
                // A path without the current theme's ending stays as it is, and hovering then
                // changes no picture.
                active = QString(cell).replace(light ? QStringLiteral("-inactive.svg") : QStringLiteral("-dark.svg"),
                                               QStringLiteral("-active.svg"));
            }
            button->setStyleSheet(cellStyle(light, r, c, table.size(), table[r].size()));
            if (!normal.isEmpty()) {
                button->setNormalIcon(normal);
                button->setPressIcon(active);
                button->setHoverIcon(active);
            }
            if (cell.isEmpty()) button->setEnabled(false);
            grid->addWidget(button, r, c, 1, 1);
        }
    }
}

void SpecialSymbol::clearLayout() {
    if (grid) {
        while (QLayoutItem* item = grid->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->setParent(nullptr);
                delete widget;
            } else if (QLayout* nested = item->layout()) {
                while (QLayoutItem* inner = nested->takeAt(0)) {
                    delete inner->widget();
                    delete inner;
                }
            }
            delete item;
        }
        delete grid;
        grid = nullptr;
    }
    delete keyGroup;
    keyGroup = nullptr;
}

// Edits the existing buttons in place, so their mappings and key ids stay valid.
void SpecialSymbol::updateThemeEvent(bool light) {
    if (!grid) return;
    const QString lightIcon = QStringLiteral("-inactive.svg"), darkIcon = QStringLiteral("-dark.svg");
    for (int i = 0; i < grid->count(); ++i) {
        auto* button = qobject_cast<XPushButton*>(grid->itemAt(i)->widget());
        if (!button) continue;
        QString style = button->styleSheet();
        if (light)
            style.replace(kDarkCell, kLightCell);
        else
            style.replace(kLightCell, kDarkCell);
        button->setStyleSheet(style);
        // An editing key's picture of the other theme would nearly vanish
        // in its new cell.
        QString icon = button->normalIcon();
        if (icon.isEmpty()) continue;
        if (light)
            icon.replace(darkIcon, lightIcon);
        else
            icon.replace(lightIcon, darkIcon);
        // The hover and press pictures serve both themes, so only the resting one changes.
        button->setNormalIcon(icon);
    }
}

void SpecialSymbol::on_TalbeSymbol_Press(QString symbols) { emit triggerTableSymbolPress(symbols); }

void SpecialSymbol::on_functionSymbol_Press(int id) {
    // An id for which no name comes back is dropped without a signal.
    const QString name = editingKeyName(id);
    if (!name.isEmpty()) emit triggerTableSymbolPress(name);
}
