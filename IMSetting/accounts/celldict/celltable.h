// The list inside the category-dictionary browser: the dictionaries of one
// category or one area as the online service lists them, one row each with
// name, entry count and an action cell ("下载" or "已安装"); columns 3 and 4
// (hidden) hold the id and the download address. Row 0 is the title row.
//
// The service is asked on every display(); the calls run on the GUI thread.
#pragma once

#include <QMap>
#include <QString>
#include <QTableWidget>
#include <QVector>

#include "userdict.h"

class CellTable : public QTableWidget {
    Q_OBJECT

public:
    static const QString kDownload;   // "下载"
    static const QString kInstalled;  // "已安装"

    explicit CellTable(QWidget* parent = nullptr);

    void addTableTitle(QVector<QString> titles);
    // Appends a row; the action cell is coloured by its text and the theme.
    void insertRowContent(QVector<QString> cells);
    // Sets the action text of `row`; rows beyond the table are ignored.
    void updateRowContent(int row, QString text);
    // Removes every row but the title row.
    void refresh();
    // The dictionaries of a category (index in the browser's chooser).
    void display(int categoryIndex, const QVector<UserDict>& installed);
    // The dictionaries of an area of the category "地理信息".
    void display(QString areaKey, const QVector<UserDict>& installed);
    // Area key → display text; left as it was when the service fails.
    void getAllProvices(QMap<QString, QString>& areas);

    // The service's category id for a chooser index (9999 for none).
    static int categoryId(int categoryIndex);

signals:
    // A "下载" cell was clicked. The receiver owns `dict` (key = id, value =
    // name, number = entry count, serial = the row number).
    void downloadClicked(UserDict* dict, QString url);

private slots:
    void eventHandle(QTableWidgetItem* item);
};
