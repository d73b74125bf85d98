// The bytes of usercustom.bin, shared with the input-method module:
//
//     FF FE, then UTF-16LE lines   key "=" position "," phrase LF
//
// every line ending in LF (the last one too), no CR, no header. A file
// without lines is the two bytes FF FE alone. The module skips lines without
// "=", without a position or without a phrase, so a writer never writes an
// empty line: a row with three empty fields becomes "=,".
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace custom_phrase_format {

struct Line {
    QString key;     // text before the first "="
    QString number;  // between that "=" and the first "," after it
    QString value;   // after that "," (may hold further "," and "=")
};

// Every line of the file, valid or not: a line without "=" gives three empty
// fields, one without "," after its "=" an empty position and phrase. The
// byte-order mark is skipped when present; CR characters are dropped; an LF
// at the very end starts no further line; an odd last byte is ignored.
QVector<Line> parse(const QByteArray& bytes);

QByteArray serialize(const QVector<Line>& lines);

}  // namespace custom_phrase_format
