/*
 * Sets up a table whose row 0 is a title and whose later rows each carry one text in column 0.
 * Callers append rows with insertRowContent, drop blank ones with clearEmptyRow and collect the
 * rest with getRowContent; the last two start at row 1 to spare the title. The border colour
 * follows the theme in force at construction.
 */
#include "mycustomtable.h"

#include <QHeaderView>

#include "wtk/theme.h"

MyCustomTable::MyCustomTable(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->hide();
    horizontalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setShowGrid(false);
    setCursor(Qt::PointingHandCursor);
    if (wtk::ThemeManager::instance()->themeType() == wtk::DarkType)
        setStyleSheet("QTableWidget{border:1px solid #252525}");
    else
        setStyleSheet("QTableWidget{border:1px solid #EFF2F7}");
}

// Row 0 and the columns must exist beforehand, as setItem does not enlarge the table.
void MyCustomTable::addTableTitle(QVector<QString> titles) {
    for (int column = 0; column < titles.size(); ++column) {
        auto* item = new QTableWidgetItem(titles[column]);
        QFont font = item->font();
        font.setWeight(50);
        font.setPointSize(10);
        item->setFont(font);
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        setItem(0, column, item);
    }
}

void MyCustomTable::insertRowContent(QVector<QString> texts) {
    for (const QString& text : texts) {
        const int row = rowCount();
        insertRow(row);
        setItem(row, 0, new QTableWidgetItem(text));
    }
}

QString MyCustomTable::cellText(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text() : QString();
}

void MyCustomTable::getRowContent(QVector<QString>& out) const {
    for (int row = 1; row < rowCount(); ++row) {
        const QString text = cellText(row);
        if (!text.isEmpty()) out.append(text);
    }
}

void MyCustomTable::clearEmptyRow() {
    // Goes from the bottom up because removeRow moves later rows up by one: with rows 2 and 3
    // empty, going down would remove row 2 and then step over the old row 3.
    for (int row = rowCount() - 1; row >= 1; --row)
        if (cellText(row).isEmpty()) removeRow(row);
}
