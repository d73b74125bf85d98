// The one-column table of the conflict-process list: row 0 is the column
// title, every later row holds one editable process name.
#pragma once

#include <QString>
#include <QTableWidget>
#include <QVector>

class MyCustomTable : public QTableWidget {
    Q_OBJECT

public:
    explicit MyCustomTable(QWidget* parent = nullptr);

    // Writes the titles into row 0 (not selectable, not editable).
    void addTableTitle(QVector<QString> titles);
    // Appends one row per text, the text in column 0.
    void insertRowContent(QVector<QString> texts);
    // Appends the non-empty column-0 texts of rows 1 and on, in row order.
    void getRowContent(QVector<QString>& out) const;
    // Removes every row after the title whose column-0 text is empty.
    void clearEmptyRow();

private:
    QString cellText(int row) const;
};
