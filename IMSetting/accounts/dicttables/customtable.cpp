/*
 * Keeps the shown rows and a store of entries in step. addTableTitle() creates the store and shows
 * its rows; later changes go to the table and, by the serial in column 5, to the store, then end
 * in checkSaved(), which rebuilds the table when a phrase save failed. Row 0 holds the titles, so
 * data rows start at 1 and a row number is not an index into the store's list. Colours are looked
 * up at each painting and renewed when the theme changes.
 */
#include "customtable.h"

#include <QColor>
#include <QDebug>

#include "cellfolder.h"
#include "dictfile.h"
#include "table_cells.h"
#include "wtk/theme.h"
#include "wtk/theme_colours.h"

const QString CustomTable::kEditMarker = QStringLiteral("quorvel_edit");
const QString CustomTable::kDeleteMarker = QStringLiteral("quorvel_del");

namespace {

constexpr int kSerialColumn = 5;
// Columns 3 and 4 of a data row hold the links "编辑" and "删除".
constexpr int kFirstLinkColumn = 3;

// Stripes and links by the theme; the text is the table's (table_cells.h).
struct CellColours {
    QColor stripe, plain, link;
};

CellColours cellColours() {
    const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
    const QColor link(QLatin1String(wtk::linkColour(dark)));
    if (dark) return {QColor("#323232"), QColor("#1E1E1E"), link};
    return {QColor("#EFF2F7"), QColor("#FFFFFF"), link};
}

}  // namespace

CustomTable::CustomTable(QWidget* parent) : QTableWidget(parent) {
    table_cells::applyTableLook(this);
    connect(this, &QTableWidget::itemClicked, this, &CustomTable::eventHandle);
    connect(wtk::ThemeManager::instance(), &wtk::ThemeManager::themeTypeChanged, this,
            &CustomTable::paintRowBackgrounds);
}

CustomTable::~CustomTable() = default;

void CustomTable::setTableType(int type) { tableType = type; }

void CustomTable::setClickedEvent(int editCol, int deleteCol) {
    editColumn = editCol;
    deleteColumn = deleteCol;
}

void CustomTable::addTableTitle(QVector<QString> titles) {
    for (int i = 0; i < titles.size(); ++i) {
        setItem(0, i, table_cells::makeCell(titles[i]));
    }
    // With one row set up beforehand this colours just the titles; data rows get their colours in
    // makeDataCell() as they are added.
    paintRowBackgrounds();
    // The type is read here alone, so changing it later has no effect on the store in use. Both
    // constructors load their rows, which is why showStoredRows() can follow directly.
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
    // The sixth cell, the serial, makes insertRowContent() stop before its store part, so showing
    // the rows neither adds nor saves anything.
    const QVector<UserDict> rows = *store->getUserDict();
    for (const UserDict& row : rows) {
        insertRowContent({row.key, row.value, row.number, kEditMarker, kDeleteMarker, row.serial});
    }
}

QTableWidgetItem* CustomTable::makeDataCell(int row, const QString& text) {
    // Decided from the marker before it is replaced by the shown word, since the word alone would
    // not tell a link from an entry with the same text.
    const bool isLink = text == kEditMarker || text == kDeleteMarker;
    QTableWidgetItem* cell = table_cells::makeCell(
        text == kEditMarker ? QStringLiteral("编辑") : text == kDeleteMarker ? QStringLiteral("删除") : text);
    paintCell(cell, row, isLink);
    return cell;
}

void CustomTable::paintCell(QTableWidgetItem* cell, int row, bool isLink) const {
    const CellColours colours = cellColours();
    if (isLink)
        cell->setForeground(colours.link);
    else
        table_cells::paintText(cell);
    cell->setBackground(row % 2 == 0 ? colours.stripe : colours.plain);
}

void CustomTable::insertRowContent(QVector<QString> cells) {
    const int r = rowCount();
    insertRow(r);
    for (int i = 0; i < cells.size(); ++i) {
        // The serial column is bookkeeping, not a shown cell.
        setItem(r, i, i == kSerialColumn ? new QTableWidgetItem(cells[i]) : makeDataCell(r, cells[i]));
    }
    // Five cells mean a new entry. Six come from the store, and adding them again would duplicate
    // the entry.
    if (cells.size() != 5) return;
    // Without a store the row gets no serial cell, so updateRowContent() and removeRowContent()
    // will later change the table only.
    if (!store) {
        qWarning() << "CustomTable::insertRowContent | no store yet, row shown only";
        return;
    }
    const int serial = store->addUserDict(cells[0], cells[1], cells[2]);
    // Must come before checkSaved(), which may remove row r together with the other data rows.
    setItem(r, kSerialColumn, new QTableWidgetItem(QString::number(serial)));
    checkSaved();
}

void CustomTable::updateRowContent(int row, QVector<QString> cells) {
    // Row 0 is the title row, and the store call below reads cells[0] to cells[2].
    if (row < 1 || row >= rowCount() || cells.size() < 3) return;
    for (int i = 0; i < cells.size(); ++i) {
        if (QTableWidgetItem* cell = item(row, i)) cell->setText(cells[i]);
    }
    const QTableWidgetItem* serial = item(row, kSerialColumn);
    if (store && serial) store->updateUserDict(cells[0], cells[1], cells[2], serial->text());
    checkSaved();
}

void CustomTable::removeRowContent(int row) {
    if (row < 1 || row >= rowCount()) return;
    const QTableWidgetItem* serial = item(row, kSerialColumn);
    if (store && serial) store->deleteUserDict(serial->text());
    removeRow(row);
    // Stripes follow the parity of the row number: when row 2 goes, the old row 3 becomes row 2
    // and needs the other background.
    paintRowBackgrounds();
    checkSaved();
}

void CustomTable::checkSaved() {
    // phraseStore is null for the category dictionaries, so this check concerns the custom phrases
    // only.
    if (!phraseStore || phraseStore->lastSave() == DictFile::SaveResult::Saved) return;
    while (rowCount() > 1) removeRow(1);
    // The failed save() has already put the store's rows back, serials included, so this shows the
    // state before the change. The signal follows afterwards, so its receivers find the table
    // restored.
    showStoredRows();
    emit phrasesNotSaved(phraseStore->filePath(), phraseStore->lastSave() == DictFile::SaveResult::Unreadable);
}

void CustomTable::paintRowBackgrounds() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < kSerialColumn; ++c) {
            // Column 5 is left out as bookkeeping. The test r > 0 keeps the titles above the link
            // columns in the text colour.
            if (QTableWidgetItem* cell = item(r, c)) paintCell(cell, r, r > 0 && c >= kFirstLinkColumn);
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
    // A reload may number the entries anew, so the rows are built again from the store instead of
    // keeping their old serials.
    store->refresh();
    showStoredRows();
}

void CustomTable::eventHandle(QTableWidgetItem* cell) {
    // Clicks on the titles are ignored. A link column of -1 equals no cell's column, so that link
    // is never reported.
    if (!cell || cell->tableWidget() != this || cell->row() == 0) return;
    if (cell->column() == editColumn) {
        emit updateClicked(cell->row());
    } else if (cell->column() == deleteColumn) {
        emit deleteClicked(cell->row());
    }
}
