// The function-style bar of a handwriting page and the symbol panel it
// drives. Four checkable buttons choose the style: 0 editing keys, 1
// punctuation, 2 digits, 3 letters; the expand and collapse buttons switch
// the panel between the style's one-row table and the whole table (the
// editing keys have one row only). Both pages share this behaviour.
#pragma once

#include <QObject>

class QButtonGroup;
class SpecialSymbol;
class XPushButton;

class SymbolPanelBar : public QObject {
    Q_OBJECT

public:
    // The group holds the four style buttons with ids 0 to 3. Gives the
    // expand and collapse buttons their icons.
    SymbolPanelBar(SpecialSymbol* panel, XPushButton* expand, XPushButton* collapse, QButtonGroup* styles,
                   QObject* parent);

    int functionStyle() const { return style; }
    bool oneRow() const { return oneRowFlag; }

    // Rebuilds the panel for the current style and places it.
    void paintSpicificSymbols();
    // Places the panel left of the expand (or collapse) button, `columns`
    // cells wide and `rows` high, and shows it.
    void setSpecificalPos(int columns, int rows);
    // The expand (true) or collapse button was clicked.
    void expandClicked(bool expand);
    // A style button was clicked; clicking the current one keeps it checked.
    void FuncStyleChanged(int id);

    // Style sheets of the style buttons and the panel's cells for the theme;
    // `centredIcons` adds the line page's icon placement to the expand and
    // collapse buttons.
    void paintTheme(bool light, bool centredIcons);

private:
    SpecialSymbol* panel;
    XPushButton* expandButton;
    XPushButton* collapseButton;
    QButtonGroup* styleButtons;
    int style = 0;
    bool oneRowFlag = true;
};
