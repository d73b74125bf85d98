// The configuration file reader: a plain text file of "[section]" headers
// and "key=value" lines, read from the top for every key looked up.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "vexlelog_cfg.h"

namespace {

// Lines longer than this continue as the next line.
constexpr int kLineBuf = 1000;

bool is_comment_or_blank(const std::string& line) {
    return line.empty() || line[0] == '#' || line[0] == ';';
}

}  // namespace

// A null argument keeps the earlier value. The file is not touched here, so a wrong path shows
// only in get_string_value().
int VexleLog_Cfg_Heap_Reg::open(const char* section, const char* file) {
    if (section) root_ = section;
    if (file) file_ = file;
    return 0;
}

// `value` is written only when a non-empty value is found, so callers preset it with their
// default. A missing key still returns 0; -1 means no file name is set or the file could not be
// opened.
int VexleLog_Cfg_Heap_Reg::get_string_value(const char* key, std::string& value,
                                             const char* section) {
    FILE* f = file_.empty() ? nullptr : std::fopen(file_.c_str(), "r");
    if (!f) return -1;
    const std::string wanted = section ? section : root_;
    std::string current;
    char buf[kLineBuf];
    while (std::fgets(buf, sizeof buf, f)) {
        std::string line = buf;
        TAVO_VEXLELOG::trim_str(line, ' ');
        if (is_comment_or_blank(line)) continue;
        // Both ends must match, so the line has at least two characters and size() - 2 cannot
        // wrap; "[]" gives an empty name.
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        std::vector<std::string> pieces;
        TAVO_VEXLELOG::split_str(line.c_str(), pieces, "=", true, false, true);
        if (pieces.empty() || ::strcasecmp(pieces[0].c_str(), key) != 0 ||
            ::strcasecmp(current.c_str(), wanted.c_str()) != 0)
            continue;
        // The first match ends the search: later duplicates are ignored, and "key=" keeps the
        // caller's value.
        if (pieces.size() > 1 && !pieces[1].empty()) value = pieces[1];
        break;
    }
    std::fclose(f);
    return 0;
}

int VexleLog_Cfg_Heap_Reg::get_string_arr(const char* key, std::vector<std::string>& list) {
    std::string value;
    get_string_value(key, value, nullptr);
    TAVO_VEXLELOG::split_str(value.c_str(), list, ";,", true, true, false);
    return 0;
}
