#include "conflictdialog.h"

#include "mycustomtable.h"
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

    const QString stored = store_.keyCache().value(kConflictKey).toString();
    table_->insertRowContent(stored.split(';').toVector());

    clickedRow_ = 0;
    connect(table_, &QTableWidget::itemClicked, this, &ConflictDialog::eventHandle);
}

ConflictDialog::~ConflictDialog() { delete ui; }

void ConflictDialog::on_pushButton_add_clicked() {
    table_->insertRowContent({QString()});
    table_->selectRow(table_->rowCount() - 1);
    table_->scrollToBottom();
}

void ConflictDialog::on_pushButton_del_clicked() {
    if (clickedRow_ == 0) return;
    table_->removeRow(clickedRow_);
    table_->reset();
}

void ConflictDialog::eventHandle(QTableWidgetItem* item) {
    clickedRow_ = item && item->tableWidget() ? item->row() : -1;
}

void ConflictDialog::flushContent() {
    QVector<QString> names;
    table_->getRowContent(names);
    store_.writeConfigurationByNode(kConflictKey, names.toList().join(';'));
    table_->clearEmptyRow();
}

void ConflictDialog::setTitleString(const QString& title) { ui->label->setText(title); }

void ConflictDialog::setContentString(const QString&) {}
