// A grid page of the symbol pad: one symbol table shown as a grid of buttons,
// one per cell at the cell's row and column. A click on a symbol button
// emits its text (an ampersand as "&&", the form the button shows); marker
// cells are blank buttons that emit nothing.
#pragma once

#include <QWidget>

#include "symboltables.h"

class QSignalMapper;

class SpecialSymbol : public QWidget {
    Q_OBJECT

public:
    explicit SpecialSymbol(QWidget* parent = nullptr);

    // Builds the page from `rows`; called once per page.
    void addControls(const QVector<QVector<QString> >& rows);

    // The border adjustments of a symbol cell's style: a side that touches a
    // neighbouring symbol draws no border of its own there.
    static QString cellBorders(const SymbolTable& rows, int row, int column);

signals:
    void triggerTableSymbolPress(QString symbols);

public slots:
    void on_TalbeSymbol_Press(QString symbols);

private:
    QSignalMapper* mapper = nullptr;
};
