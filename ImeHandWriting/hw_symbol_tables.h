// The handwriting pad's symbol panel tables. Each is a list of rows of ten
// cell texts; an empty text is a cell without symbol. The editing-key tables
// hold icon paths instead of symbols.
#pragma once

#include <QString>
#include <QVector>

typedef QVector<QVector<QString> > PadSymbolTable;

extern const PadSymbolTable textShuZi;          // digits and Chinese numerals
extern const PadSymbolTable mini_textShuZi;     // its first row
extern const PadSymbolTable textZiMu;           // Latin letters
extern const PadSymbolTable mini_textZiMu;      // its first row
extern const PadSymbolTable textBiaoDian;       // punctuation, 53 symbols
extern const PadSymbolTable mini_textBiaoDian;  // its first row
extern const PadSymbolTable mini_gongneng;      // the seven editing keys, light icons
extern const PadSymbolTable mini_gongneng_dark; // the same with dark icons

// The key names the editing keys send, by key id 0 to 6 (left, up, down,
// right, delete, space, new line); empty for any other id.
QString editingKeyName(int id);
