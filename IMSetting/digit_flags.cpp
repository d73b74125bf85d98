/*
 * Reads and edits switches kept as characters of a string, and takes the letter out of a hotkey
 * value.
 */
#include "digit_flags.h"

#include <QStringList>

namespace digit_flags {

bool isOn(const QString& flags, int position) {
    // The range is tested first because at() requires a valid index.
    return position >= 0 && position < flags.size() && flags.at(position) == '1';
}

QString withFlag(const QString& flags, int position, bool on) {
    const QChar digit = on ? '1' : '0';
    // From "111", switching position 1 off gives "101"; switching position 3 on appends, giving
    // "1111".
    QString result = flags;
    if (position >= 0 && position < result.size())
        result[position] = digit;
    else if (position == result.size())
        result.append(digit);
    return result;
}

QString hotkeyLetter(const QString& value) {
    const QStringList parts = value.split('+');
    return parts.size() == 3 ? parts[2] : QString();
}

}  // namespace digit_flags
