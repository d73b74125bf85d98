// The settings that hold a row of switches as a string of digits, one per
// switch ("phonetic/fuzzy_syllables" "000000000", "shortcut/page_turning_shortcut"
// "111"), and the hotkey values "Ctrl+Shift+<letter>".
#pragma once

#include <QString>

namespace digit_flags {

// Whether switch `position` is on: the character there is '1'. A position
// past the end is off.
bool isOn(const QString& flags, int position);

// `flags` with switch `position` set to '1' (on) or '0'. A position equal to
// the length appends the digit; a position further out changes nothing.
QString withFlag(const QString& flags, int position, bool on);

// The letter of a stored hotkey "Ctrl+Shift+X": the third of exactly three
// "+"-separated parts; empty when the value has another form.
QString hotkeyLetter(const QString& value);

}  // namespace digit_flags
