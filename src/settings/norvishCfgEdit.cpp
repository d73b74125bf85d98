#include "norvishCfgEdit.h"

#include <vector>

#include "ini_line.h"
#include "text_toolkit.h"

namespace norvish_cfg {
namespace {

// The settings file's comment delimiter, as the module's INI reader uses it.
const char kDelimiter[] = "#";

struct Line {
    size_t begin;  // offset of the line in the text
    size_t end;    // offset of its line feed, or the text's end
    inifile::IniLine read;
};

// Every line of the text, read with the INI grammar.
std::vector<Line> linesOf(const std::string& text) {
    std::vector<Line> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t lf = text.find('\n', begin);
        size_t end = lf == std::string::npos ? text.size() : lf;
        lines.push_back({begin, end, inifile::readLine(text.substr(begin, end - begin), kDelimiter, lines.empty())});
        begin = end + 1;
    }
    return lines;
}

}  // namespace

bool SettingsText::find(const std::string& group, const std::string& key, std::string* value) const {
    auto it = values.find({group, key});
    if (it == values.end()) return false;
    *value = it->second;
    return true;
}

SettingsText readSettings(const std::string& text) {
    SettingsText out;
    std::string group;  // the keys before the first header have none
    for (const Line& l : linesOf(text)) {
        switch (l.read.kind) {
            case inifile::IniLine::Header:
                group = l.read.name;
                break;
            case inifile::IniLine::Key:
                out.values[{group, l.read.name}] = l.read.value;
                break;
            case inifile::IniLine::Broken:
                out.code = l.read.code;
                return out;
            default:
                break;
        }
    }
    return out;
}

void setValueLine(std::string& text, const std::string& group, const std::string& key, std::string value) {
    size_t lineBreak = value.find_first_of("\r\n");
    if (lineBreak != std::string::npos) value.resize(lineBreak);
    value = textkit::trimmed(value, textkit::kCSpaces);  // the reader would drop them
    const std::string newLine = inifile::keyLine(key, value, "", kDelimiter);

    const std::vector<Line> lines = linesOf(text);
    bool inGroup = false;
    bool groupSeen = false;
    const Line* keyLine = nullptr;        // the last line of the key: the one read
    size_t insertAt = std::string::npos;  // after the header or last key of the group's last part
    for (const Line& l : lines) {
        if (l.read.kind == inifile::IniLine::Header) {
            inGroup = l.read.name == group;
            if (inGroup) {
                groupSeen = true;
                insertAt = l.end;
            }
            continue;
        }
        if (!inGroup || l.read.kind != inifile::IniLine::Key) continue;
        if (l.read.name == key) keyLine = &l;
        insertAt = l.end;
    }
    if (keyLine) {
        // Keep a CR line end as it was.
        const bool cr = keyLine->end > keyLine->begin && text[keyLine->end - 1] == '\r';
        text.replace(keyLine->begin, keyLine->end - keyLine->begin, cr ? newLine + "\r" : newLine);
        return;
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
