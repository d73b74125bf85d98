// The symbol pad's content: thirteen fixed tables, one per category page,
// and the texts the window and the grid pages share.
//
// A table is 12 rows of 12 to 14 cells; rows of one table may differ in
// length, and a cell's row and column are where its button stands. A cell is
// a symbol (one or more characters, never a blank) or the empty-cell marker
// "A", whose button is blank and commits nothing. The tables are built once,
// before main() runs, and never change.
#pragma once

#include <QString>
#include <QVector>

typedef QVector<QVector<QString> > SymbolTable;

// The empty-cell marker. Compared as exact text: the Greek capital alpha and
// the Cyrillic capital А are symbols.
extern const QString kEmptyCellMarker;
inline bool isEmptyCell(const QString& cell) { return cell == kEmptyCellMarker; }

extern const SymbolTable textBiaoDian;     // punctuation
extern const SymbolTable textShuZiXuHao;   // numbers and ordinals
extern const SymbolTable textYSDW;         // operators and units
extern const SymbolTable textXLYB;         // Greek letters and phonetic symbols
extern const SymbolTable textPYZY;         // pinyin and bopomofo
extern const SymbolTable textHZBS;         // character components and radicals
extern const SymbolTable textSPHZ;         // rare characters
extern const SymbolTable textLDZM;         // Latin letters with diacritics
extern const SymbolTable textEWZM;         // Russian letters
extern const SymbolTable textZBF;          // box drawing
extern const SymbolTable textPJM2;         // hiragana
extern const SymbolTable textPJM;          // katakana
extern const SymbolTable textTSFH;         // special symbols

// One category of the window: its label, its page and its table.
struct SymbolCategory {
    const char* labelName;  // object name of the category label
    const char* labelText;
    const char* pageName;   // object name of the grid page
    const SymbolTable* table;
};
// The thirteen categories in the order of the category column (index 0 first).
const QVector<SymbolCategory>& symbolCategories();

// The icon-file template of the candidate panel's light skin folder:
// "<install prefix>/files/wenlora-qimpanel/wenlora-skin/wenlora-light/%1".
// The prefix is read when called, so WENLORA_PREFIX redirects it.
QString icon_name();

// Button style of the recent row; %1 takes the border adjustments.
extern const QString toolBtn_sytle1;
// Button style of the grid pages; %1 takes the border adjustments.
extern const QString toolBtn_sytle;
