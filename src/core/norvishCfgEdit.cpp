#include "norvishCfgEdit.h"

#include <vector>

#include "ini_line.h"

namespace norvish_cfg {
namespace {

// The settings file's comment delimiter, as the module's INI reader uses it.
const char kDelimiter[] = "#";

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

}  // namespace

void setValueLine(std::string& text, const std::string& group, const std::string& key, std::string value) {
    size_t lineBreak = value.find_first_of("\r\n");
    if (lineBreak != std::string::npos) value.resize(lineBreak);
    inifile::trimBlanks(value);  // the reader would drop them
    const std::string newLine = inifile::keyLine(key, value, "", kDelimiter);

    bool inGroup = false;
    bool groupSeen = false;
    size_t insertAt = std::string::npos;  // after the group's header or last key
    bool first = true;
    for (const Line& l : linesOf(text)) {
        const std::string line = text.substr(l.begin, l.end - l.begin);
        const inifile::IniLine read = inifile::readLine(line, kDelimiter, first);
        first = false;
        if (read.kind == inifile::IniLine::Header) {
            if (inGroup) break;  // the group ended without the key
            inGroup = read.name == group;
            if (inGroup) {
                groupSeen = true;
                insertAt = l.end;
            }
            continue;
        }
        if (!inGroup || read.kind != inifile::IniLine::Key) continue;
        if (read.name == key) {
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
    text += inifile::headerLine(group, "", kDelimiter) + "\n" + newLine + "\n";
}

}  // namespace norvish_cfg
