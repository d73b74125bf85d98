// The INI reader and writer of every deliverable (settings, port file,
// add-on descriptions).
//
// A file is read whole into memory and written whole back, keeping the
// order of sections and keys and the comment and blank lines above them, so
// a file edited by a person survives a load and save. Values are plain text
// (escaped only where needed, see below); the typed getters and setters convert to and from int,
// double and bool. Text is handled as bytes: UTF-8 passes through.
//
// Comments: a line starting with the delimiter ("#") is a comment; on a key
// line, text after the delimiter is the key's right comment, except inside
// a double-quoted value ("a#b" as the Qt programs write it keeps its "#").
// What the library saves loads back the same: where plain text would be
// misread (a "#" in a value, "=" in a key, "]" in a section name) it is
// written with a backslash escape; the line grammar is in ini_line.h.
// Texts that cannot be written so (a line break, blanks at either end of a
// name, key or value) are refused by the setters (ERR_UNSAVABLE_TEXT).
//
// Safety of the user's file: a file that failed to load part-way is never
// saved over (Save returns ERR_INCOMPLETE_LOAD); saving writes a temporary
// file beside the target and renames it over, and a failed write is
// reported (ERR_WRITE_FILE_FAILED).
//
// One object is used by one thread at a time; users that share one lock
// around it.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace inifile {

// Ends every written line.
const char delim[] = "\n";

enum : int {
    RET_OK = 0,
    ERR_UNMATCHED_BRACKETS = 2,      // "no matched ] found"
    ERR_SECTION_EMPTY = 3,           // "section name is empty"
    ERR_SECTION_ALREADY_EXISTS = 4,  // "section <name>already exist"
    ERR_PARSE_KEY_VALUE_FAILED = 5,  // "parse line failed:<line>"
    ERR_OPEN_FILE_FAILED = 6,        // "open<path> file failed"
    ERR_NO_ENOUGH_MEMORY = 7,        // "no enough memory!"
    ERR_NOT_FOUND_KEY = 8,           // "not find the key <key>"
    ERR_NOT_FOUND_SECTION = 9,       // "not find the section <name>"
    ERR_WRITE_FILE_FAILED = 10,      // the file could not be written
    ERR_INCOMPLETE_LOAD = 11,        // refusing to save what failed to load
    ERR_READ_FILE_FAILED = 12,       // the file opened but reading it failed
    ERR_UNSAVABLE_TEXT = 13,         // a line break, or blanks at the ends
    ERR_NOT_A_NUMBER = 14,           // "not a number: <key>=<value>"
};

struct IniItem {
    std::string key;
    std::string value;
    // The comment and blank lines directly above the key, each ending in
    // "\n" (comment lines keep their delimiter).
    std::string comment;
    // Text after the delimiter on the key's own line, without the delimiter.
    std::string rightComment;
};

struct IniSection {
    typedef std::vector<IniItem>::iterator IniItem_it;
    IniItem_it begin() { return items.begin(); }
    IniItem_it end() { return items.end(); }

    std::string name;  // "" for the keys before the first header
    std::string comment;
    std::string rightComment;
    std::vector<IniItem> items;  // file order; a key may repeat
};

class IniFile {
public:
    typedef std::vector<IniSection*>::iterator IniSection_it;

    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Replaces the whole content with the file's. On failure what was read
    // before the failing line stays (and Save refuses to write it); a file
    // that does not exist leaves an empty object that remembers the path.
    int Load(const std::string& path);
    // Parses INI text into the (emptied) object; the path stays as it was.
    int LoadFromStream(std::istream& in);
    // Writes to the path of the last Load.
    int Save();
    // Writes the whole content to `path`; the remembered path stays.
    int SaveAs(const std::string& path);
    // The text Save writes.
    void SaveToStream(std::ostream& out) const;

    int GetStringValue(const std::string& section, const std::string& key, std::string* value);
    // The value's leading decimal number (blanks and a sign may stand before
    // it, anything may follow it). A value that does not start with a number,
    // or whose number does not fit an int, is refused (ERR_NOT_A_NUMBER), so
    // GetIntValueOrDefault gives the default for it. 0 is stored whenever
    // the result is not RET_OK.
    int GetIntValue(const std::string& section, const std::string& key, int* value);
    int GetDoubleValue(const std::string& section, const std::string& key, double* value);
    // "true"/"1" and "false"/"0", any case; other texts leave *value alone.
    int GetBoolValue(const std::string& section, const std::string& key, bool* value);

    // The default is stored when the plain getter fails: the look-up, or for
    // an int a value that is no number.
    void GetStringValueOrDefault(const std::string& section, const std::string& key,
                                 std::string* value, const std::string& defaultValue);
    void GetIntValueOrDefault(const std::string& section, const std::string& key, int* value,
                              int defaultValue);
    void GetDoubleValueOrDefault(const std::string& section, const std::string& key,
                                 double* value, double defaultValue);
    void GetBoolValueOrDefault(const std::string& section, const std::string& key, bool* value,
                               bool defaultValue);

    // key "" addresses the section itself.
    int GetComment(const std::string& section, const std::string& key, std::string* comment);
    int GetRightComment(const std::string& section, const std::string& key,
                        std::string* rightComment);
    int GetValues(const std::string& section, const std::string& key,
                  std::vector<std::string>* values);
    int GetValues(const std::string& section, const std::string& key,
                  std::vector<std::string>* values, std::vector<std::string>* comments);

    int GetSections(std::vector<std::string>* sections);
    int GetSectionNum();
    bool HasSection(const std::string& section);
    bool HasKey(const std::string& section, const std::string& key);
    IniSection* getSection(const std::string& section = "");

    // Setting an existing key replaces its value and drops the comment lines
    // above it; a new key goes to the end of its section, a new section to
    // the end of the file (the unnamed one to the front). ERR_UNSAVABLE_TEXT
    // when the section name, key or value could not be read back as given.
    int SetStringValue(const std::string& section, const std::string& key,
                       const std::string& value);
    int SetIntValue(const std::string& section, const std::string& key, int value);
    int SetDoubleValue(const std::string& section, const std::string& key, double value);
    int SetBoolValue(const std::string& section, const std::string& key, bool value);
    // Stored exactly as given; key "" addresses the section.
    int SetComment(const std::string& section, const std::string& key, const std::string& comment);
    // Stored without the delimiter, which is added on writing. The unnamed
    // section has no header line, so its right comment is not written.
    int SetRightComment(const std::string& section, const std::string& key,
                        const std::string& rightComment);
    void SetCommentDelimiter(const std::string& delimiter);

    void DeleteSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    const std::string& GetErrMsg();
    const std::string& GetFilePath() const { return iniFilePath; }
    // Diagnostic dump to standard output.
    void print();

private:
    void release();
    bool IsCommentLine(const std::string& str) const;
    bool parse(const std::string& content, std::string* key, std::string* value);
    int UpdateSection(const std::string& name, const std::string& comment,
                      const std::string& rightComment, IniSection** section);
    int AddKeyValuePair(const std::string& key, const std::string& value,
                        const std::string& comment, const std::string& rightComment,
                        IniSection* section);
    int getValue(const std::string& section, const std::string& key, std::string* value,
                 std::string* comment);
    int setValue(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& comment);
    IniItem* findItem(const std::string& section, const std::string& key, int* err);
    // The comment fields of a section (key "") or of its first item `key`;
    // `missingSection` starts the message when the section is absent.
    int commentFields(const std::string& section, const std::string& key,
                      const char* missingSection, std::string** comment,
                      std::string** rightComment);

    static bool StartWith(const std::string& str, const std::string& prefix);
    static bool split(const std::string& str, const std::string& sep, std::string* left,
                      std::string* right);
    static void trim(std::string& str);
    static bool StringCmpIgnoreCase(const std::string& str1, const std::string& str2);

    std::vector<IniSection*> sections_vt;
    std::string iniFilePath;
    std::string commentDelimiter;
    std::string errMsg;
    // The last load stopped part-way: the content is not the whole file.
    bool loadIncomplete_ = false;
};

}  // namespace inifile
