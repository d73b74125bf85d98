#include "customtable.h"

#include <QColor>
#include <QDebug>

#include "cellfolder.h"
#include "dictfile.h"
#include "table_cells.h"

const QString CustomTable::kEditMarker = QStringLiteral("quorvel_edit");
const QString CustomTable::kDeleteMarker = QStringLiteral("quorvel_del");

namespace {

const QColor kStripe("#EFF2F7");
const QColor kPlain("#FFFFFF");
const QColor kLink("#1987F6");
constexpr int kSerialColumn = 5;

}  // namespace

CustomTable::CustomTable(QWidget* parent) : QTableWidget(parent) {
    table_cells::applyTableLook(this);
    connect(this, &QTableWidget::itemClicked, this, &CustomTable::eventHandle);
}

CustomTable::~CustomTable() = default;

void CustomTable::setTableType(int type) { tableType = type; }

void CustomTable::setClickedEvent(int editCol, int deleteCol) {
    editColumn = editCol;
    deleteColumn = deleteCol;
}

void CustomTable::addTableTitle(QVector<QString> titles) {
    for (int i = 0; i < titles.size(); ++i) {
        QTableWidgetItem* cell = table_cells::makeCell(titles[i]);
        cell->setBackground(kStripe);
        setItem(0, i, cell);
    }
    if (tableType == 0) {
        phraseStore = std::make_unique<DictFile>();
        store = phraseStore.get();
    } else {
        cellStore = std::make_unique<CellFolder>();
        store = cellStore.get();
    }
    showStoredRows();
}

void CustomTable::showStoredRows() {
    const QVector<UserDict> rows = *store->getUserDict();
    for (const UserDict& row : rows) {
        insertRowContent({row.key, row.value, row.number, kEditMarker, kDeleteMarker, row.serial});
    }
}

QTableWidgetItem* CustomTable::makeDataCell(int row, const QString& text) {
    const bool isLink = text == kEditMarker || text == kDeleteMarker;
    QTableWidgetItem* cell = table_cells::makeCell(
        text == kEditMarker ? QStringLiteral("编辑") : text == kDeleteMarker ? QStringLiteral("删除") : text);
    if (isLink) cell->setForeground(kLink);
    if (row % 2 == 0) cell->setBackground(kStripe);
    return cell;
}

void CustomTable::insertRowContent(QVector<QString> cells) {
    const int r = rowCount();
    insertRow(r);
    for (int i = 0; i < cells.size(); ++i) {
        // The serial column is bookkeeping, not a shown cell.
        setItem(r, i, i == kSerialColumn ? new QTableWidgetItem(cells[i]) : makeDataCell(r, cells[i]));
    }
    if (cells.size() != 5) return;
    if (!store) {
        qWarning() << "CustomTable::insertRowContent | no store yet, row shown only";
        return;
    }
    const int serial = store->addUserDict(cells[0], cells[1], cells[2]);
    setItem(r, kSerialColumn, new QTableWidgetItem(QString::number(serial)));
}

void CustomTable::updateRowContent(int row, QVector<QString> cells) {
    if (row < 1 || row >= rowCount() || cells.size() < 3) return;
    for (int i = 0; i < cells.size(); ++i) {
        if (QTableWidgetItem* cell = item(row, i)) cell->setText(cells[i]);
    }
    const QTableWidgetItem* serial = item(row, kSerialColumn);
    if (store && serial) store->updateUserDict(cells[0], cells[1], cells[2], serial->text());
}

void CustomTable::removeRowContent(int row) {
    if (row < 1 || row >= rowCount()) return;
    const QTableWidgetItem* serial = item(row, kSerialColumn);
    if (store && serial) store->deleteUserDict(serial->text());
    removeRow(row);
    paintRowBackgrounds();
}

void CustomTable::paintRowBackgrounds() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* cell = item(r, c)) cell->setBackground(r % 2 == 0 ? kStripe : kPlain);
        }
    }
}

void CustomTable::getRowContent(int row, QVector<QString>& out) const {
    for (int c = 0; c < 3; ++c) {
        const QTableWidgetItem* cell = item(row, c);
        out.append(cell ? cell->text() : QString());
    }
}

QVector<UserDict> CustomTable::getUserDict() const { return store ? *store->getUserDict() : QVector<UserDict>(); }

void CustomTable::refresh() {
    while (rowCount() > 1) removeRow(1);
    if (!store) return;
    store->refresh();
    showStoredRows();
}

void CustomTable::eventHandle(QTableWidgetItem* cell) {
    if (!cell || cell->tableWidget() != this || cell->row() == 0) return;
    if (cell->column() == editColumn) {
        emit updateClicked(cell->row());
    } else if (cell->column() == deleteColumn) {
        emit deleteClicked(cell->row());
    }
}
