// The exclusive-mode process list: the names of processes that conflict
// with the input method, kept ";"-joined under "common/conflict_name" of the
// settings file. Rows are edited in place; "+" appends an empty row, "-"
// removes the row clicked last. flushContent() writes the non-empty names
// and drops the empty rows; the owner calls it after every run.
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

    void flushContent();
    void setTitleString(const QString& title);
    void setContentString(const QString& content);

    MyCustomTable* table() const { return table_; }

private slots:
    void on_pushButton_add_clicked();
    void on_pushButton_del_clicked();
    void eventHandle(QTableWidgetItem* item);

private:
    Ui::ConflictDialog* ui;
    MyCustomTable* table_;
    AppConfiguration store_;
    int clickedRow_ = 0;  // 0 is the title row: nothing to delete
};
