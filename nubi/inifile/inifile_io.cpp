// Reading and writing the text form of an IniFile.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "atomic_file.h"
#include "ini_line.h"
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

}  // namespace

int IniFile::LoadFromStream(std::istream& in) {
    const std::string path = iniFilePath;
    release();
    iniFilePath = path;
    loadIncomplete_ = false;

    IniSection* section = new IniSection();
    sections_vt.push_back(section);

    std::string comment;
    std::string line;
    bool firstLine = true;
    while (std::getline(in, line)) {
        // Editors may start a hand-edited file with a byte-order mark;
        // readLine skips it on the first line.
        const IniLine read = readLine(line, commentDelimiter, firstLine);
        firstLine = false;
        int code = RET_OK;
        switch (read.kind) {
            case IniLine::Blank:
                comment += delim;
                continue;
            case IniLine::Comment:
                comment += read.text;
                comment += delim;
                continue;
            case IniLine::Header:
                code = UpdateSection(read.name, comment, read.rightComment, &section);
                break;
            case IniLine::Key:
                code = AddKeyValuePair(read.name, read.value, comment, read.rightComment, section);
                break;
            case IniLine::Broken:
                code = read.code;
                errMsg = code == ERR_UNMATCHED_BRACKETS ? "no matched ] found"
                         : code == ERR_SECTION_EMPTY    ? "section name is empty"
                                                        : "parse line failed:" + read.text;
                break;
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

namespace {

// Comment text as stored may hold lines that would read as keys or headers;
// those are written as comment lines so the file still loads.
std::string commentLines(const std::string& comment, const std::string& delimiter) {
    if (delimiter.empty()) return comment;
    std::string out;
    size_t begin = 0;
    while (begin < comment.size()) {
        size_t end = comment.find('\n', begin);
        if (end == std::string::npos) end = comment.size();
        const std::string line = comment.substr(begin, end - begin);
        const IniLine read = readLine(line, delimiter, false);
        if (read.kind != IniLine::Blank && read.kind != IniLine::Comment) out += delimiter;
        out += line;
        if (end < comment.size()) out += '\n';
        begin = end + 1;
    }
    return out;
}

}  // namespace

void IniFile::SaveToStream(std::ostream& out) const {
    std::string text;
    for (const IniSection* section : sections_vt) {
        text += commentLines(section->comment, commentDelimiter);
        // Comment text set through the API may lack its last line break;
        // the header or key after it must still start a line of its own.
        if (!text.empty() && text.back() != '\n' && !section->comment.empty()) text += delim;
        if (!section->name.empty()) {  // the unnamed section has no header
            text += headerLine(section->name, section->rightComment, commentDelimiter);
            text += delim;
        }
        for (const IniItem& item : section->items) {
            if (!item.comment.empty()) {
                text += commentLines(item.comment, commentDelimiter);
                if (item.comment.back() != '\n') text += delim;
            }
            text += keyLine(item.key, item.value, item.rightComment, commentDelimiter);
            text += delim;
        }
    }
    // The reader drops one mark at the very start; text that begins with
    // one of its own (a key's first bytes) keeps it behind a second.
    if (text.compare(0, 3, kByteOrderMark) == 0) out << kByteOrderMark;
    out << text;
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
