/*
 * Fills a category page with a scrollable grid of buttons, one per table cell, and reports clicks
 * through one signal. A QSignalMapper turns the clicked button into its text, which the page
 * passes on as triggerTableSymbolPress.
 */
#include "specialsymbol.h"

#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalMapper>

#include "recent_symbols.h"

namespace {

const int kCellSize = 29;
const int kRowHeight = 30;

// Rows may differ in length, so the column is checked against its own row; a place outside the
// table counts as empty.
bool isSymbolAt(const SymbolTable& rows, int row, int column) {
    return row < rows.size() && column < rows[row].size() && !isEmptyCell(rows[row][column]);
}

}  // namespace

SpecialSymbol::SpecialSymbol(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_MouseTracking); }

// A cell drops the border it shares with a symbol to the right or below, so the line is not drawn
// twice. In a row of three symbols, the first two lose their right border and the third keeps it.
QString SpecialSymbol::cellBorders(const SymbolTable& rows, int row, int column) {
    QString borders;
    if (isSymbolAt(rows, row, column + 1)) borders += QStringLiteral("border-right: none;");
    if (isSymbolAt(rows, row + 1, column)) borders += QStringLiteral("border-bottom: none;");
    return borders;
}

void SpecialSymbol::addControls(const QVector<QVector<QString> >& rows) {
    mapper = new QSignalMapper(this);

    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setGeometry(0, 0, 451, 350);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);

    auto* contents = new QWidget();
    contents->setObjectName("scrollAreaWidgetContents");
    contents->setGeometry(0, 0, 451, 350);
    // Twenty rows ask for 30 * 19 = 570 pixels, more than the 350 visible, so the area scrolls.
    contents->setMinimumSize(421, kRowHeight * (rows.size() - 1));

    auto* grid = new QWidget(contents);
    grid->setObjectName("widget1");
    grid->setGeometry(0, 0, 450, 350);
    auto* layout = new QGridLayout(grid);
    layout->setObjectName("gridLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* button = new QPushButton(grid);
            connect(button, SIGNAL(clicked()), mapper, SLOT(map()));
            button->setMinimumSize(kCellSize, kCellSize);
            button->setObjectName("toolButton");
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            const QString& cell = rows[r][c];
            // An empty cell still gets a button to hold its place in the grid, but no mapping, so
            // clicking it emits nothing.
            if (isEmptyCell(cell)) {
                button->setStyleSheet("QPushButton{border:none;outline:none;}");
            } else {
                button->setText(recent_symbols::buttonText(cell));
                // The mapped text is the button form, "&&" for an ampersand; the receiver has to
                // turn it back.
                mapper->setMapping(button, button->text());
                button->setStyleSheet(toolBtn_sytle.arg(cellBorders(rows, r, c)));
            }
            layout->addWidget(button, r, c, 1, 1);
        }
    }
    // Hands the parentless contents widget to the scroll area, which then owns and deletes it.
    scrollArea->setWidget(contents);
    connect(mapper, SIGNAL(mapped(QString)), this, SLOT(on_TalbeSymbol_Press(QString)));
}

void SpecialSymbol::on_TalbeSymbol_Press(QString symbols) { emit triggerTableSymbolPress(symbols); }
