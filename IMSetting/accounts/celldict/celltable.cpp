/*
 * Shows the service's dictionaries as table rows and turns a click on an action cell into a
 * download request. Both display functions clear the old rows, ask the service and pass the answer
 * to showList, so a failed request leaves just the title row. The text of an action cell is also
 * its state: paintCell takes the colour from it, and eventHandle accepts a click only while it
 * reads "下载".
 */
#include "celltable.h"

#include <QColor>
#include <QDebug>
#include <QScrollBar>

#include <nubi/NubiApi.h>

#include "table_cells.h"
#include "wtk/theme.h"
#include "wtk/theme_colours.h"

const QString CellTable::kDownload = QStringLiteral("下载");
const QString CellTable::kInstalled = QStringLiteral("已安装");

namespace {

// These positions must agree with the order in which showList passes its cells.
constexpr int kActionColumn = 2;
constexpr int kIdColumn = 3;
constexpr int kUrlColumn = 4;

bool isInstalled(const QString& id, const QVector<UserDict>& installed) {
    for (const UserDict& dict : installed) {
        // Only the id decides; a changed name or entry count still counts as the same dictionary.
        if (dict.key == id) return true;
    }
    return false;
}

// In the colours of the theme of the moment: in the action column "下载" is
// a link and "已安装" a quieter grey that still reads (4.5:1); every other
// cell takes the table's text colour.
void paintCell(QTableWidgetItem* cell) {
    const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
    // row() and column() give -1 until the cell belongs to a table, so callers place a cell with
    // setItem before painting it. Row 0 is left out because it holds the titles.
    const bool action = cell->column() == kActionColumn && cell->row() > 0;
    if (action && cell->text() == CellTable::kDownload)
        cell->setForeground(QColor(QLatin1String(wtk::linkColour(dark))));
    else if (action && cell->text() == CellTable::kInstalled)
        cell->setForeground(QColor(dark ? "#999999" : "#707070"));
    else
        table_cells::paintText(cell);
}

}  // namespace

CellTable::CellTable(QWidget* parent) : QTableWidget(parent) {
    table_cells::applyTableLook(this);
    setContextMenuPolicy(Qt::NoContextMenu);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QTableWidget::itemClicked, this, &CellTable::eventHandle);
    // The colours are stored in the cells, so a change of theme has to paint each existing cell
    // again.
    connect(wtk::ThemeManager::instance(), &wtk::ThemeManager::themeTypeChanged, this, [this] {
        for (int row = 0; row < rowCount(); ++row)
            for (int column = 0; column < columnCount(); ++column)
                if (QTableWidgetItem* cell = item(row, column)) paintCell(cell);
    });
}

int CellTable::categoryId(int categoryIndex) {
    // The position is the chooser index: 0 gives 12, 2 gives 8 and the last, 11, gives 11. Index 1
    // is the category listed by area; its -1 ends in 9999, as does an index outside the array.
    static const int kIds[] = {12, -1, 8, 9, 7, 6, 5, 3, 4, 2, 1, 11};
    if (categoryIndex < 0 || categoryIndex >= static_cast<int>(sizeof kIds / sizeof kIds[0]) || kIds[categoryIndex] < 0)
        return 9999;
    return kIds[categoryIndex];
}

void CellTable::addTableTitle(QVector<QString> titles) {
    for (int i = 0; i < titles.size(); ++i) {
        // Row 0 must exist already, so the dialog sets the row count to 1 before it calls this.
        setItem(0, i, table_cells::makeCell(titles[i]));
        paintCell(item(0, i));
    }
}

void CellTable::insertRowContent(QVector<QString> cells) {
    // The count before the insertion is the index of the new last row: 1 when only the title row
    // is there.
    const int r = rowCount();
    insertRow(r);
    for (int i = 0; i < cells.size(); ++i) {
        setItem(r, i, table_cells::makeCell(cells[i]));
        paintCell(item(r, i));
    }
}

void CellTable::updateRowContent(int row, QString text) {
    if (row < 0 || row >= rowCount()) return;
    QTableWidgetItem* cell = item(row, kActionColumn);
    if (cell) {
        cell->setText(text);
    } else {
        cell = table_cells::makeCell(text);
        setItem(row, kActionColumn, cell);
    }
    // Painted again because the colour depends on the text: "正在下载..." takes the normal text
    // colour, and a later "已安装" turns grey.
    paintCell(cell);
}

// Row 1 is removed repeatedly because the rows below move up each time.
void CellTable::refresh() {
    while (rowCount() > 1) removeRow(1);
}

namespace {

void showList(CellTable* table, const ZuThesaurusResponse& response, const QVector<UserDict>& installed) {
    for (const ZuThesaurusResInfo& info : response.resVec) {
        const QString id = QString::fromStdString(info.id);
        table->insertRowContent({QString::fromStdString(info.name), QString::fromStdString(info.wordCount),
                                 isInstalled(id, installed) ? CellTable::kInstalled : CellTable::kDownload, id,
                                 QString::fromStdString(info.linkUrl)});
    }
}

}  // namespace

void CellTable::display(int categoryIndex, const QVector<UserDict>& installed) {
    refresh();
    const ZuThesaurusRequest request{"0", "1000", categoryId(categoryIndex)};
    ZuThesaurusResponse response;
    const int rc = NubiApi::getThesaurus(request, response);
    qDebug() << "getThesaurus rc = " << rc;
    if (rc == 0) showList(this, response, installed);
}

void CellTable::display(QString areaKey, const QVector<UserDict>& installed) {
    refresh();
    const ZuAreaThesaurusResRequest request{areaKey.toUtf8().toStdString()};
    ZuThesaurusResponse response;
    const int rc = NubiApi::getAreaThesaurusRes(request, response);
    qDebug().noquote() << "getAreaThesaurusRes index = " + areaKey + ",rc = " + QString::number(rc);
    if (rc == 0) showList(this, response, installed);
}

void CellTable::getAllProvices(QMap<QString, QString>& areas) {
    ZuAreaThesaurusCtgResponse response;
    const int rc = NubiApi::getAreaThesaurusCtg(response);
    qDebug() << "getAreaThesaurusCtg rc = " << rc;
    if (rc != 0) return;
    for (const ZuAreaThesaurusCtgInfo& area : response.ctgVec) {
        // QMap sorts by key, so the dialog's area chooser follows the order of the keys, and a key
        // listed twice keeps the last name.
        areas[QString::fromStdString(area.areaKey)] = QString::fromStdString(area.name);
    }
}

void CellTable::eventHandle(QTableWidgetItem* cell) {
    if (!cell || cell->tableWidget() != this || cell->row() == 0) return;
    // Once a download has started the cell no longer reads "下载", so a second click on that row
    // does not start another.
    if (cell->column() != kActionColumn || cell->text() != kDownload) return;
    const int r = cell->row();
    auto text = [&](int column) {
        const QTableWidgetItem* c = item(r, column);
        return c ? c->text() : QString();
    };
    // The row number is that of this moment. The list may be rebuilt before the download ends, so
    // the dialog compares the id before it writes a result into the row.
    auto* dict = new UserDict{text(kIdColumn), text(0), text(1), QString::number(r)};
    emit downloadClicked(dict, text(kUrlColumn));
}
