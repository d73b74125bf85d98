// The grammar of one line of an INI file. The loader reads every line with
// readLine and the writer builds every header and key line with the write
// functions, so what is saved loads back the same; code that edits a file's
// text in place (the module's one-key editor) classifies lines with the same
// readLine, so it and the loader never disagree about a line.
//
// A line is trimmed of blanks and control white space (" \t\n\v\f\r"); the
// first line of a file also loses a UTF-8 byte-order mark. Empty lines are
// blank, lines starting with the comment delimiter are comments. Otherwise
// the first delimiter on the line starts its right comment, except a
// delimiter inside a double-quoted value (as the Qt programs quote values)
// and one escaped by a backslash. A line starting with "[" is a section
// header up to the first "]"; any other line is a key line split at its
// first "=". Backslash escapes exist only where text would otherwise be
// misread, and only these are undone: "\" before the delimiter (anywhere),
// before "=" and "[" in a key and before "]" in a section name. Any other
// backslash is plain text, so values written by other programs read as they
// stand.
#pragma once

#include <string>

namespace inifile {

struct IniLine {
    enum Kind { Blank, Comment, Header, Key, Broken };
    Kind kind = Blank;
    std::string text;          // the trimmed line; for Broken, without its right comment
    std::string name;          // Header: the section name; Key: the key
    std::string value;         // Key
    std::string rightComment;  // text after the delimiter, trimmed, as it stands
    int code = 0;              // Broken: the load error code
};

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Reads one line (without its line feed). `first`: the file's first line.
IniLine readLine(std::string line, const std::string& delimiter, bool first);

// A header line "[name]" (with " <delimiter><right comment>" when there is
// one), escaped where the plain text would read back differently.
std::string headerLine(const std::string& name, const std::string& rightComment,
                       const std::string& delimiter);
// A key line "key=value" likewise.
std::string keyLine(const std::string& key, const std::string& value,
                    const std::string& rightComment, const std::string& delimiter);

// Why a section name, key or value cannot be written so that it reads back
// the same (a line break, or blanks the reader trims at either end); empty
// when it can.
std::string unsavableReason(const std::string& text);
// The same for a right comment, which the reader trims as well.
std::string unsavableCommentReason(const std::string& text);
// Why the key line of these three texts would not read back as them, each
// savable on its own (a value opening a double quote that a quote in the
// right comment would close); empty when it reads back.
std::string unsavableLineReason(const std::string& key, const std::string& value, const std::string& rightComment,
                                const std::string& delimiter);

}  // namespace inifile
