// Reading and writing the text form of an IniFile.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "atomic_file.h"
#include "inifile.h"

namespace inifile {

namespace {

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool failsPartWay(int code) {
    return code == ERR_UNMATCHED_BRACKETS || code == ERR_SECTION_EMPTY ||
           code == ERR_SECTION_ALREADY_EXISTS || code == ERR_PARSE_KEY_VALUE_FAILED ||
           code == ERR_READ_FILE_FAILED;
}

// Index just past the closing quote of a double-quoted run starting at
// `open`, honouring backslash escapes; npos when it is not closed.
size_t pastClosingQuote(const std::string& s, size_t open) {
    for (size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1;
    }
    return std::string::npos;
}

}  // namespace

void IniFile::SplitRightComment(const std::string& line, std::string* clean,
                                std::string* rightComment) const {
    size_t at = commentDelimiter.empty() ? std::string::npos : line.find(commentDelimiter);
    const size_t eq = line.find('=');
    if (at != std::string::npos && eq != std::string::npos && at > eq) {
        // A value the Qt programs quoted may hold the delimiter.
        const size_t valueStart = line.find_first_not_of(" \t", eq + 1);
        if (valueStart != std::string::npos && line[valueStart] == '"') {
            const size_t after = pastClosingQuote(line, valueStart);
            if (after != std::string::npos) at = line.find(commentDelimiter, after);
        }
    }
    if (at == std::string::npos) {
        *clean = line;
        rightComment->clear();
    } else {
        *clean = line.substr(0, at);
        *rightComment = line.substr(at + commentDelimiter.size());
    }
    trim(*clean);
    trim(*rightComment);
}

int IniFile::LoadFromStream(std::istream& in) {
    const std::string path = iniFilePath;
    release();
    iniFilePath = path;
    loadIncomplete_ = false;

    IniSection* section = new IniSection();
    sections_vt.push_back(section);

    std::string comment;
    std::string line;
    std::string clean;
    std::string rightComment;
    bool firstLine = true;
    while (std::getline(in, line)) {
        // Editors may start a hand-edited file with a UTF-8 byte-order mark;
        // left in place it would make the first line unparsable, and a file
        // that failed to load is never saved again.
        if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        firstLine = false;
        trim(line);
        if (line.empty()) {
            comment += delim;
            continue;
        }
        if (IsCommentLine(line)) {
            comment += line;
            comment += delim;
            continue;
        }
        SplitRightComment(line, &clean, &rightComment);

        int code;
        if (!clean.empty() && clean[0] == '[') {
            code = UpdateSection(clean, comment, rightComment, &section);
        } else {
            std::string key, value;
            if (parse(clean, &key, &value)) {
                code = AddKeyValuePair(key, value, comment, rightComment, section);
            } else {
                errMsg = "parse line failed:" + clean;
                code = ERR_PARSE_KEY_VALUE_FAILED;
            }
        }
        if (code != RET_OK) {
            loadIncomplete_ = true;
            return code;
        }
        comment.clear();
    }
    if (in.bad()) {
        errMsg = "read" + iniFilePath + " file failed";
        loadIncomplete_ = true;
        return ERR_READ_FILE_FAILED;
    }
    return RET_OK;
}

int IniFile::Load(const std::string& path) {
    release();
    iniFilePath = path;
    loadIncomplete_ = false;
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        errMsg = "open" + path + " file failed";
        // A file that exists but cannot be read must not be replaced by
        // whatever is set next; a missing one may be created.
        loadIncomplete_ = fileExists(path);
        return ERR_OPEN_FILE_FAILED;
    }
    const int code = LoadFromStream(in);
    if (failsPartWay(code)) loadIncomplete_ = true;
    return code;
}

void IniFile::SaveToStream(std::ostream& out) const {
    for (const IniSection* section : sections_vt) {
        out << section->comment;
        if (!section->name.empty()) {  // the unnamed section has no header
            out << "[" << section->name << "]";
            if (!section->rightComment.empty())
                out << " " << commentDelimiter << section->rightComment;
            out << delim;
        }
        for (const IniItem& item : section->items) {
            if (!item.comment.empty()) {
                out << item.comment;
                if (item.comment.back() != '\n') out << delim;
            }
            std::string line = item.key + "=" + item.value;
            if (!item.rightComment.empty()) line += " " + commentDelimiter + item.rightComment;
            if (line.empty() || line.back() != '\n') line += delim;
            out << line;
        }
    }
}

int IniFile::Save() { return SaveAs(iniFilePath); }

int IniFile::SaveAs(const std::string& path) {
    if (loadIncomplete_) {
        errMsg = "not saving " + path + ": the last load of " + iniFilePath +
                 " stopped part-way, saving would lose the rest of the file";
        return ERR_INCOMPLETE_LOAD;
    }
    std::ostringstream text;
    SaveToStream(text);
    std::string error;
    if (sp::write_file_atomic(path, text.str(), &error) != 0) {
        errMsg = "write" + path + " file failed: " + error;
        return ERR_WRITE_FILE_FAILED;
    }
    return RET_OK;
}

}  // namespace inifile
