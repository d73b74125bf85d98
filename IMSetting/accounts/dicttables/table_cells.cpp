/*
 * Builds cells with a fixed font and flags and sets up the table around them. Text colour is a
 * separate step, so that a table can repeat it on existing cells when the theme changes.
 */
#include "table_cells.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

namespace table_cells {

QTableWidgetItem* makeCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // The family is read once, when the cell is made; a later change of the application's font
    // does not reach existing cells.
    QFont font(QApplication::font().family());
    font.setWeight(50);
    font.setPointSize(10);
    item->setData(Qt::FontRole, font);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    return item;
}

void applyTableLook(QTableWidget* table) {
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setShowGrid(false);
    table->setCursor(Qt::PointingHandCursor);
    table->setStyleSheet("QTableWidget{border-style:solid;border-width:1px;border-color:#EFF2F7}");
}

// Names the Active group explicitly, because these cells are not enabled and the Disabled group
// would give the muted colour.
void paintText(QTableWidgetItem* cell) {
    // The theme's palette is in place when its change is announced.
    cell->setForeground(QApplication::palette().color(QPalette::Active, QPalette::Text));
}

}  // namespace table_cells
