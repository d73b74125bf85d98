// The text rules of the recent row. Buttons show an ampersand in the doubled
// form "&&" (a single one would be taken as a mnemonic marker and not shown);
// what is committed and what is saved is the single "&".
#pragma once

#include <QString>
#include <QStringList>

namespace recent_symbols {

// Number of buttons in the recent row.
constexpr int kRowLength = 17;

// The text to commit or save for a button text: "&&" becomes "&".
QString plainText(const QString& buttonText);
// The button text for a symbol: "&" becomes "&&".
QString buttonText(const QString& symbol);

// Move-to-front of `symbol` over the row's texts (column 0 first): the symbol
// ends in column 0, the texts before its old place shift right by one; when
// it was not in the row the last text falls off. The row keeps its length.
void moveToFront(QStringList& row, const QString& symbol);

// The saved form of a row: its non-empty texts in plain form, most recent
// first, each followed by one blank except the last.
QString joinForSaving(const QStringList& row);
// The button texts to replay, oldest first, for a saved text: the text is
// split at every blank, empty parts are skipped. Replaying them through
// moveToFront restores the saved order.
QStringList replayOrder(const QString& saved);

}  // namespace recent_symbols
