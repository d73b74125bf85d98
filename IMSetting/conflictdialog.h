// The exclusive-mode process list: the names of processes that conflict
// with the input method, kept ";"-joined under "common/conflict_name" of the
// settings file (so no name may hold a ";"). Rows are edited in place; "+"
// appends an empty row and selects it, "-" removes the selected row (the
// one clicked last, or the one "+" added) and selects the row that moves
// into its place. flushContent() writes the non-empty names and drops the
// empty rows; the owner calls it after every run.
#pragma once

#include "wtk/framed_dialog.h"

#include "appconfiguration.h"

class MyCustomTable;
class QTableWidgetItem;

namespace Ui {
class ConflictDialog;
}

class ConflictDialog : public wtk::FramedDialog {
    Q_OBJECT

public:
    explicit ConflictDialog(QWidget* parent = nullptr);
    ~ConflictDialog() override;

    // 0, or AppConfiguration::kWriteFailed: the rows then show the stored
    // list again.
    int flushContent();
    void setTitleString(const QString& title);
    void setContentString(const QString& content);

    MyCustomTable* table() const { return table_; }

private slots:
    void on_pushButton_add_clicked();
    void on_pushButton_del_clicked();
    void eventHandle(QTableWidgetItem* item);

private:
    // Fills the rows from the stored list.
    void showStored();
    // Makes `row` the row "-" removes, and shows it selected (0: none).
    void choose(int row);

    Ui::ConflictDialog* ui;
    MyCustomTable* table_;
    AppConfiguration store_;
    int clickedRow_ = 0;  // the selected row; 0 is the title row: nothing to delete
};
