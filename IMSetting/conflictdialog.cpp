/*
 * Edits a list of process names in a one-column table whose row 0 is the title. Every change of
 * selection goes through choose(), which keeps clickedRow_ and the visible selection in step.
 * Edits stay in the table until flushContent() joins them and writes them to the store; a failed
 * write reloads the stored list.
 */
#include "conflictdialog.h"

#include "mycustomtable.h"
#include "process_name_delegate.h"
#include "ui_conflictdialog.h"

namespace {

const char kConflictKey[] = "common/conflict_name";

}  // namespace

ConflictDialog::ConflictDialog(QWidget* parent)
    : wtk::FramedDialog(parent), ui(new Ui::ConflictDialog), table_(nullptr) {
    ui->setupUi(this);
    setWindowTitle(QString());
    setContentsMargins(0, 2, 0, height() - 20);
    setCloseButtonVisible(true);
    ui->label->setStyleSheet("QLabel{font: 11pt 'Noto Sans CJK TC Bold';}");

    table_ = new MyCustomTable(this);
    table_->setGeometry(30, 50, 321, 161);
    table_->setRowCount(1);
    table_->setColumnCount(1);
    table_->setColumnWidth(0, 321);
    table_->addTableTitle({tr("进程名称")});

    // The view does not own its delegate, so the table is made the delegate's parent to have it
    // deleted too.
    table_->setItemDelegate(new ProcessNameDelegate(table_));
    table_->setToolTip(ProcessNameDelegate::refusalText());
    showStored();

    connect(table_, &QTableWidget::itemClicked, this, &ConflictDialog::eventHandle);
}

void ConflictDialog::showStored() {
    // Cutting back to the title row first keeps old rows from staying beside the stored ones.
    table_->setRowCount(1);
    const QString stored = store_.keyCache().value(kConflictKey).toString();
    table_->insertRowContent(stored.split(ProcessNameDelegate::kSeparator).toVector());
    choose(0);
}

void ConflictDialog::choose(int row) {
    clickedRow_ = row;
    if (row > 0)
        table_->selectRow(row);
    else
        table_->clearSelection();
}

// table_ is a child widget and goes with the dialog; ui is a plain object and needs the delete.
ConflictDialog::~ConflictDialog() { delete ui; }

// The new row is the one shown selected, so it is the one "-" removes: a
// row the user does not see chosen is never deleted.
void ConflictDialog::on_pushButton_add_clicked() {
    table_->insertRowContent({QString()});
    choose(table_->rowCount() - 1);
    table_->scrollToBottom();
}

void ConflictDialog::on_pushButton_del_clicked() {
    const int row = clickedRow_;
    if (row <= 0 || row >= table_->rowCount()) return;
    table_->removeRow(row);
    table_->reset();
    // With names in rows 1 to 3, removing row 2 selects the former row 3, now row 2. Removing row
    // 3 leaves nothing at that index, so the choice falls back to 0. This comes after reset(),
    // which clears the selection.
    choose(row < table_->rowCount() ? row : 0);
}

void ConflictDialog::eventHandle(QTableWidgetItem* item) {
    choose(item && item->tableWidget() ? item->row() : 0);
}

int ConflictDialog::flushContent() {
    QVector<QString> names;
    table_->getRowContent(names);
    const int rc = store_.writeConfigurationByNode(kConflictKey, names.toList().join(ProcessNameDelegate::kSeparator));
    if (rc != 0) {
        showStored();
        return rc;
    }
    // Dropping rows shifts the numbers below them, so the old choice is cleared afterwards.
    table_->clearEmptyRow();
    choose(0);
    return 0;
}

void ConflictDialog::setTitleString(const QString& title) { ui->label->setText(title); }

void ConflictDialog::setContentString(const QString&) {}
