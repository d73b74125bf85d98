/*
 * Guards the symbol tables against slips in editing, where a lost blank or a swapped look-alike is
 * hard to see. One test compares each table's row lengths and symbol count with fixed numbers,
 * another picks out single characters by code point, and a third walks through all cells for rules
 * they share. The tables are reached through symbolCategories or by address and are only read.
 */
#include "symboltables.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

int symbolCount(const SymbolTable& table) {
    int n = 0;
    for (const auto& row : table)
        for (const QString& cell : row)
            if (!isEmptyCell(cell)) ++n;
    return n;
}

QVector<int> rowLengths(const SymbolTable& table) {
    QVector<int> lengths;
    for (const auto& row : table) lengths << row.size();
    return lengths;
}

// Gives twelve equal row lengths and then overwrites the exceptions, written as row number from 1
// and length. {{4, 12}, {6, 12}} changes the entries at index 3 and 5.
QVector<int> lengthsWith(int common, QVector<QPair<int, int>> exceptions) {
    QVector<int> lengths(12, common);
    for (const auto& e : exceptions) lengths[e.first - 1] = e.second;
    return lengths;
}

struct TableShape {
    const char* label;
    const SymbolTable* table;
    QVector<int> rowLengths;
    int symbols;
};

TEST(SymbolTables, EachCategoryHasItsShapeAndNumberOfSymbols) {
    const QVector<int> thirteen = lengthsWith(13, {});
    const QVector<int> fourteenThenThirteen = lengthsWith(14, {{12, 13}});
    const QVector<TableShape> shapes = {
        {"标点符号", &textBiaoDian, thirteen, 94},
        {"数字序号", &textShuZiXuHao, fourteenThenThirteen, 76},
        {"运算/单位", &textYSDW, thirteen, 93},
        {"希腊/音标", &textXLYB, thirteen, 96},
        {"拼音/注音", &textPYZY, lengthsWith(13, {{4, 12}, {6, 12}}), 67},
        {"汉字部首", &textHZBS, fourteenThenThirteen, 115},
        {"生僻汉字", &textSPHZ, lengthsWith(13, {{3, 12}}), 50},
        {"拉丁字母", &textLDZM, fourteenThenThirteen, 88},
        {"俄文字母", &textEWZM, thirteen, 66},
        {"制表符", &textZBF, thirteen, 111},
        {"日文平假名", &textPJM2, thirteen, 81},
        {"日文片假名", &textPJM, thirteen, 86},
        {"特殊符号", &textTSFH, thirteen, 132},
    };
    // Stops the test on a mismatch, because the loop uses one index for both lists and could run
    // past the end of the categories.
    ASSERT_EQ(symbolCategories().size(), shapes.size());
    int cells = 0, symbols = 0;
    for (int i = 0; i < shapes.size(); ++i) {
        const SymbolCategory& category = symbolCategories()[i];
        EXPECT_EQ(QString::fromUtf8(category.labelText), QString::fromUtf8(shapes[i].label)) << i;
        // Compares addresses, so a category pointing to another table fails even if the contents
        // were alike.
        EXPECT_EQ(category.table, shapes[i].table) << shapes[i].label;
        // Lengths are compared row by row, since a missing cell in one row and an extra one in
        // another would leave the total unchanged.
        EXPECT_EQ(rowLengths(*shapes[i].table), shapes[i].rowLengths) << shapes[i].label;
        EXPECT_EQ(symbolCount(*shapes[i].table), shapes[i].symbols) << shapes[i].label;
        for (const auto& row : *shapes[i].table) cells += row.size();
        symbols += symbolCount(*shapes[i].table);
    }
    // Eight tables of 156 cells, three of 167, one of 154 and one of 155: 1248 + 501 + 154 + 155 =
    // 2058. Adding or removing a cell means changing this total and the table's own entry above.
    EXPECT_EQ(cells, 2058);
    EXPECT_EQ(symbols, 1155);
}

struct Cell {
    const SymbolTable* table;
    int row, column;  // counted from 1
    QString text;
};

// Code points are used where two characters look the same on screen, such as U+0391 and U+0410
// beside the Latin A; a literal would not show which one was meant.
TEST(SymbolTables, CellsThatLookAlikeAreTheRightCharacters) {
    const QVector<Cell> cells = {
        {&textBiaoDian, 1, 1, QString(QChar(0xFF0C))},
        {&textBiaoDian, 1, 12, QString::fromUtf8("……")},
        {&textBiaoDian, 2, 10, "\""},
        {&textBiaoDian, 2, 12, "..."},
        {&textBiaoDian, 8, 1, "--"},
        {&textBiaoDian, 8, 6, "\\"},
        {&textBiaoDian, 11, 2, "&"},
        {&textBiaoDian, 11, 3, "@"},
        {&textXLYB, 1, 1, QString(QChar(0x0391))},  // Greek capital alpha, not the marker
        {&textXLYB, 8, 8, QString::fromUtf8("εə")},
        {&textXLYB, 10, 8, QString::fromUtf8("tʃ")},
        {&textYSDW, 10, 8, QString::fromUtf8("m³")},
        {&textEWZM, 1, 1, QString(QChar(0x0410))},  // Cyrillic capital А
        {&textEWZM, 1, 7, QString(QChar(0x0401))},
        {&textHZBS, 10, 8, QString(QChar(0xFA0C))},  // not the unified U+5140
        {&textLDZM, 5, 10, QString(QChar(0x00F5))},
        {&textLDZM, 7, 11, QString(QChar(0x00F7))},
        {&textPYZY, 5, 8, QString(QChar(0x0261))},
        {&textPJM2, 1, 1, QString::fromUtf8("あ")},
        {&textPJM, 1, 1, QString::fromUtf8("ア")},
        {&textPJM, 11, 12, QString(QChar(0x30FC))},
        {&textTSFH, 12, 12, QString::fromUtf8("▎")},
        {&textSPHZ, 11, 8, QString::fromUtf8("の")},
    };
    for (const Cell& c : cells)
        EXPECT_EQ((*c.table)[c.row - 1][c.column - 1], c.text) << "row " << c.row << " column " << c.column;
}

TEST(SymbolTables, TheAmpersandStandsOnceAsOneCharacterAndNoCellHasABlank) {
    int ampersands = 0;
    for (const SymbolCategory& category : symbolCategories()) {
        for (const auto& row : *category.table) {
            for (const QString& cell : row) {
                // An empty cell would come from two blanks in a row, or one at either end, in a
                // table's text.
                EXPECT_FALSE(cell.isEmpty());
                EXPECT_FALSE(cell.contains(' ')) << cell.toStdString();
                // A surrogate is half of a character beyond U+FFFF, so a symbol such as an emoji
                // would fail here.
                for (const QChar ch : cell) EXPECT_FALSE(ch.isSurrogate()) << "outside the BMP";
                if (category.table == &textBiaoDian && cell == "&") ++ampersands;
            }
        }
    }
    // Only the punctuation table is counted, and its full-width ＆ is a different character.
    EXPECT_EQ(ampersands, 1);
}

TEST(SymbolTables, SkinIconsFollowTheInstallPrefix) {
    // The expected path starts with WENLORA_PREFIX as this process sees it, so the variable must
    // hold the same prefix that installPrefix returns, without a closing slash.
    EXPECT_EQ(icon_name().arg("close.svg"),
              qEnvironmentVariable("WENLORA_PREFIX") + "/files/wenlora-qimpanel/wenlora-skin/wenlora-light/close.svg");
}

}  // namespace
