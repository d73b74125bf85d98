// The table widget of the dictionary page: a title row, then one row per
// stored entry with the links "编辑" and "删除", and a hidden column 5 with
// each row's serial. The table owns the store of its type and changes it
// together with its rows; it never acts on its links itself, it reports them.
//
// Set-up, in this order: setTableType, setClickedEvent, setRowCount(1),
// setColumnCount(6), addTableTitle(six titles).
#pragma once

#include <QTableWidget>
#include <QVector>

#include <memory>

#include "userdict.h"

class CellFolder;
class DictFile;
class FileFolderCommon;

class CustomTable : public QTableWidget {
    Q_OBJECT

public:
    // Cell texts shown as the links "编辑" and "删除".
    static const QString kEditMarker;    // "quorvel_edit"
    static const QString kDeleteMarker;  // "quorvel_del"

    explicit CustomTable(QWidget* parent = nullptr);
    ~CustomTable() override;

    // 0: custom phrases (usercustom.bin); any other value: installed
    // category dictionaries (group celldict_set). Takes effect at
    // addTableTitle.
    void setTableType(int type);
    // Columns whose clicks are reported as edit / delete; -1 for none.
    void setClickedEvent(int editColumn, int deleteColumn);
    // Fills the title row, creates and loads the store and shows its rows.
    void addTableTitle(QVector<QString> titles);
    // Appends a row. Five cells (key, value, number, edit marker, delete
    // marker): a new entry, also added to the store (which saves it); its
    // serial goes into column 5. Six cells: an entry the store holds already,
    // the sixth being its serial.
    void insertRowContent(QVector<QString> cells);
    // Sets the first cells of `row` (key, value, number) and rewrites the
    // stored entry with the row's serial.
    void updateRowContent(int row, QVector<QString> cells);
    // Deletes the stored entry with the row's serial, removes the row and
    // colours every row again.
    void removeRowContent(int row);
    // Appends the texts of columns 0, 1 and 2 of `row`.
    void getRowContent(int row, QVector<QString>& out) const;
    // A copy of the store's rows as of the last load or change; empty before
    // addTableTitle.
    QVector<UserDict> getUserDict() const;
    // Makes the store re-read its storage and shows exactly what it holds.
    void refresh();

signals:
    void updateClicked(int row);
    void deleteClicked(int row);
    // A change to the custom phrases was not saved (`unreadable`: the file
    // could not be read, so it was left alone); the rows shown are again
    // what the file holds.
    void phrasesNotSaved(const QString& file, bool unreadable);

private slots:
    void eventHandle(QTableWidgetItem* item);

private:
    QTableWidgetItem* makeDataCell(int row, const QString& text);
    void showStoredRows();
    // After a change: when the store could not save it, shows the stored
    // rows again and tells so.
    void checkSaved();
    // Stripes, text and links in the colours of the theme of the moment.
    void paintCell(QTableWidgetItem* cell, int row, bool isLink) const;
    void paintRowBackgrounds();

    int tableType = 0;
    int editColumn = -1;
    int deleteColumn = -1;
    std::unique_ptr<DictFile> phraseStore;
    std::unique_ptr<CellFolder> cellStore;
    FileFolderCommon* store = nullptr;  // whichever of the two exists
};
