/*
 * Turns the phrase file's bytes into lines of three fields and back. Reading decodes the whole
 * buffer to text first and then splits it at LF, so parseLine() gets one line without its end;
 * writing joins the fields and encodes them low byte first.
 */
#include "custom_phrase_format.h"

namespace custom_phrase_format {

namespace {

QString decodeUtf16le(const QByteArray& bytes, int from) {
    QString text;
    text.reserve((bytes.size() - from) / 2);
    for (int i = from; i + 1 < bytes.size(); i += 2) {
        const ushort unit = static_cast<uchar>(bytes[i]) | (static_cast<uchar>(bytes[i + 1]) << 8);
        text.append(QChar(unit));
    }
    return text;
}

void appendUtf16le(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
}

// The first "=" and the first "," after it decide the split: "a=1,b,c=d" gives key "a", number "1"
// and value "b,c=d".
Line parseLine(const QString& text) {
    Line line;
    const int eq = text.indexOf('=');
    if (eq < 0) return line;
    line.key = text.left(eq);
    const int comma = text.indexOf(',', eq + 1);
    if (comma < 0) return line;
    line.number = text.mid(eq + 1, comma - eq - 1);
    line.value = text.mid(comma + 1);
    return line;
}

}  // namespace

QVector<Line> parse(const QByteArray& bytes) {
    const bool hasMark = bytes.size() >= 2 && static_cast<uchar>(bytes[0]) == 0xFF &&
                         static_cast<uchar>(bytes[1]) == 0xFE;
    QString text = decodeUtf16le(bytes, hasMark ? 2 : 0);
    text.remove('\r');

    QVector<Line> lines;
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        lines.append(parseLine(text.mid(start, end - start)));
        // Steps over the LF. In a last line without one, end is text.size(), so start passes it
        // and the loop ends.
        start = end + 1;
    }
    return lines;
}

QByteArray serialize(const QVector<Line>& lines) {
    QByteArray out("\xFF\xFE", 2);
    for (const Line& line : lines) {
        appendUtf16le(out, line.key + '=' + line.number + ',' + line.value + '\n');
    }
    return out;
}

}  // namespace custom_phrase_format
