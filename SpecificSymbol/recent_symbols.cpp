/*
 * Converts symbols between button and plain form, and reorders, saves and replays the recent row
 * as lists of text.
 */
#include "recent_symbols.h"

namespace recent_symbols {

namespace {
const QString kDoubled = QStringLiteral("&&");
const QString kSingle = QStringLiteral("&");
}  // namespace

QString plainText(const QString& text) { return text == kDoubled ? kSingle : text; }

QString buttonText(const QString& symbol) { return symbol == kSingle ? kDoubled : symbol; }

void moveToFront(QStringList& row, const QString& symbol) {
    // For A B C D, symbol C gives C A B D and stops at C's old place; symbol E gives E A B C and D
    // drops out.
    QString carry = symbol;
    for (QString& text : row) {
        const QString old = text;
        text = carry;
        if (old == symbol) return;
        carry = old;
    }
}

QString joinForSaving(const QStringList& row) {
    QStringList parts;
    for (const QString& text : row)
        if (!text.isEmpty()) parts << plainText(text);
    return parts.join(QLatin1Char(' '));
}

QStringList replayOrder(const QString& saved) {
    QStringList order;
    const QStringList parts = saved.split(QLatin1Char(' '));
    // "A B C" is returned as C, B, A.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        if (!it->isEmpty()) order << buttonText(*it);
    return order;
}

}  // namespace recent_symbols
