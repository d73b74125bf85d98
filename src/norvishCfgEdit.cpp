#include "norvishCfgEdit.h"

#include <vector>

namespace norvish_cfg {
namespace {

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

struct Line {
    size_t begin;  // offset of the line in the text
    size_t end;    // offset of its line feed, or the text's end
};

std::vector<Line> linesOf(const std::string& text) {
    std::vector<Line> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t lf = text.find('\n', begin);
        size_t end = lf == std::string::npos ? text.size() : lf;
        lines.push_back({begin, end});
        begin = end + 1;
    }
    return lines;
}

// The group a header line opens, or false when the line is no header.
bool headerName(const std::string& line, std::string* name) {
    std::string t = trimmed(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = trimmed(t.substr(1, close - 1));
    return true;
}

// The key of a value line; empty for blank and comment lines.
std::string keyOf(const std::string& line) {
    std::string t = trimmed(line);
    if (t.empty() || t[0] == '#') return std::string();
    size_t eq = t.find('=');
    return eq == std::string::npos ? std::string() : trimmed(t.substr(0, eq));
}

}  // namespace

void setValueLine(std::string& text, const std::string& group, const std::string& key, std::string value) {
    size_t lineBreak = value.find_first_of("\r\n");
    if (lineBreak != std::string::npos) value.resize(lineBreak);
    const std::string newLine = key + "=" + value;

    bool inGroup = false;
    bool groupSeen = false;
    size_t insertAt = std::string::npos;  // after the group's header or last key
    for (const Line& l : linesOf(text)) {
        const std::string line = text.substr(l.begin, l.end - l.begin);
        std::string name;
        if (headerName(line, &name)) {
            if (inGroup) break;  // the group ended without the key
            inGroup = name == group;
            if (inGroup) {
                groupSeen = true;
                insertAt = l.end;
            }
            continue;
        }
        if (!inGroup) continue;
        const std::string k = keyOf(line);
        if (k.empty()) continue;
        if (k == key) {
            // Keep a CR line end as it was.
            const bool cr = !line.empty() && line.back() == '\r';
            text.replace(l.begin, l.end - l.begin, cr ? newLine + "\r" : newLine);
            return;
        }
        insertAt = l.end;
    }
    if (groupSeen) {
        if (insertAt >= text.size()) {
            text += "\n" + newLine + "\n";
        } else {
            text.insert(insertAt + 1, newLine + "\n");
        }
        return;
    }
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += "[" + group + "]\n" + newLine + "\n";
}

}  // namespace norvish_cfg
