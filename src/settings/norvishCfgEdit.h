// The settings file's text as the module reads it and the one-key edit the
// module makes to it.
//
// The settings program writes the same file through QSettings, and both
// sides must read the same values: a group that stands twice (a hand edit,
// a merge of two copies) is one group to QSettings, and of a key that stands
// twice in it the last line counts. The module reads the file the same way
// and sets the line that both then read.
//
// The settings program also has its own conventions (a "#" inside a value is
// text to it, not a comment), so the module never re-formats what it did
// not set: only the one line of the key changes, or one line (and its group
// header) is added. Everything else stays byte for byte. Lines are
// classified with the INI library's own line grammar, so the editor and the
// reader agree on every line (a byte-order mark, white space around headers,
// an escaped "#").
#pragma once

#include <map>
#include <string>
#include <utility>

namespace norvish_cfg {

struct SettingsText {
    // group/key -> value; for a key that stands more than once in its group
    // (in any of the group's parts) the last line's value.
    std::map<std::pair<std::string, std::string>, std::string> values;
    // 0, or the INI library's code for the first line that does not parse
    // (2, 3 or 5); the keys after it are not read.
    int code = 0;

    // True and the value when the file holds the key.
    bool find(const std::string& group, const std::string& key, std::string* value) const;
};

SettingsText readSettings(const std::string& text);

// In `text` (a whole INI file), the key line of group `group` that
// readSettings reads gets the value `value`; a key missing from the group is
// added after the last key of the group's last part; a missing group is
// appended with the key. A line break in `value` ends it there (one key, one
// line), blanks at its ends go, and a "#" in it is escaped so that the
// reader gives the value back.
void setValueLine(std::string& text, const std::string& group, const std::string& key, std::string value);

}  // namespace norvish_cfg
