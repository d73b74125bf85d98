// Setting one key of the settings file by editing its text, line by line.
//
// The settings program writes the same file with its own conventions (a "#"
// inside a value is text to it, not a comment), so the module never
// re-formats what it did not set: only the one line of the key changes, or
// one line (and its group header) is added. Everything else stays byte for
// byte. Lines are classified with the INI library's own line grammar, so
// the editor and the reader agree on every line (a byte-order mark, white
// space around headers, an escaped "#").
#pragma once

#include <string>

namespace norvish_cfg {

// In `text` (a whole INI file), the first `key` line of group `group` gets
// the value `value`; a key missing from the group is added after the
// group's last key; a missing group is appended with the key. A line break
// in `value` ends it there (one key, one line), blanks at its ends go, and a
// "#" in it is escaped so that the reader gives the value back.
void setValueLine(std::string& text, const std::string& group, const std::string& key, std::string value);

}  // namespace norvish_cfg
