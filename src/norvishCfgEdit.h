// Setting one key of the settings file by editing its text, line by line.
//
// The settings program writes the same file with its own conventions (a "#"
// inside a value is text to it, not a comment), so the module never
// re-formats what it did not set: only the one line of the key changes, or
// one line (and its group header) is added. Everything else stays byte for
// byte.
#pragma once

#include <string>

namespace norvish_cfg {

// In `text` (a whole INI file), the first `key` line of group `group` gets
// the value `value`; a key missing from the group is added after the
// group's last key; a missing group is appended with the key. A line break
// in `value` ends it there (one key, one line).
void setValueLine(std::string& text, const std::string& group, const std::string& key, std::string value);

}  // namespace norvish_cfg
