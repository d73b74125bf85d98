// The look shared by the dictionary tables of the settings program: cells
// in the application's font family at 10 pt, weight 50, neither selectable
// nor enabled (clicks still reach itemClicked, which is how the text links
// work), and the table's own frame and behaviour. The cells are the
// table's content, not controls to grey out: their text takes the theme's
// text colour (paintText), not the muted one of disabled items, which read
// 1.9:1 on white and 2.9:1 on dark.
#pragma once

#include <QString>

class QTableWidget;
class QTableWidgetItem;

namespace table_cells {

// A cell of the table look; the caller sets colours.
QTableWidgetItem* makeCell(const QString& text);
// No editing, no headers, whole-row selection, no horizontal scroll bar, no
// grid, pointing-hand cursor, a thin #EFF2F7 frame.
void applyTableLook(QTableWidget* table);
// Gives `cell` the text colour of the theme of the moment; a table paints
// its cells again when the theme changes.
void paintText(QTableWidgetItem* cell);

}  // namespace table_cells
