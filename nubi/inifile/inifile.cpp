// Look-ups and changes of an IniFile's content.
#include "inifile.h"

#include "ini_line.h"
#include "text_toolkit.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace inifile {

IniFile::IniFile() : commentDelimiter("#") {}

IniFile::~IniFile() { release(); }

void IniFile::release() {
    iniFilePath.clear();
    for (IniSection* section : sections_vt) delete section;
    sections_vt.clear();
}

bool IniFile::StartWith(const std::string& str, const std::string& prefix) {
    return str.compare(0, prefix.size(), prefix) == 0;
}

bool IniFile::IsCommentLine(const std::string& str) const {
    return !commentDelimiter.empty() && StartWith(str, commentDelimiter);
}

bool IniFile::split(const std::string& str, const std::string& sep, std::string* left,
                    std::string* right) {
    const size_t pos = str.find(sep);
    if (pos == std::string::npos) {
        *left = str;
        trim(*left);
        right->clear();
        return false;
    }
    *left = str.substr(0, pos);
    *right = str.substr(pos + sep.size());
    trim(*left);
    trim(*right);
    return true;
}

bool IniFile::parse(const std::string& content, std::string* key, std::string* value) {
    return split(content, "=", key, value);
}

void IniFile::trim(std::string& str) { str = textkit::trimmed(str, textkit::kCSpaces); }

bool IniFile::StringCmpIgnoreCase(const std::string& str1, const std::string& str2) {
    if (str1.size() != str2.size()) return false;
    for (size_t i = 0; i < str1.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(str1[i])) !=
            std::toupper(static_cast<unsigned char>(str2[i])))
            return false;
    return true;
}

int IniFile::UpdateSection(const std::string& name, const std::string& comment,
                           const std::string& rightComment, IniSection** section) {
    if (getSection(name) != nullptr) {
        errMsg = "section " + name + "already exist";
        return ERR_SECTION_ALREADY_EXISTS;
    }
    IniSection* created = new (std::nothrow) IniSection();
    if (!created) {
        errMsg = "no enough memory!";
        return ERR_NO_ENOUGH_MEMORY;
    }
    created->name = name;
    created->comment = comment;
    created->rightComment = rightComment;
    sections_vt.push_back(created);
    *section = created;
    return RET_OK;
}

int IniFile::AddKeyValuePair(const std::string& key, const std::string& value,
                             const std::string& comment, const std::string& rightComment,
                             IniSection* section) {
    IniItem item;
    item.key = key;
    item.value = value;
    item.comment = comment;
    item.rightComment = rightComment;
    section->items.push_back(item);
    return RET_OK;
}

IniSection* IniFile::getSection(const std::string& section) {
    for (IniSection* s : sections_vt)
        if (s->name == section) return s;
    return nullptr;
}

IniItem* IniFile::findItem(const std::string& section, const std::string& key, int* err) {
    IniSection* s = getSection(section);
    if (!s) {
        errMsg = "not find the section " + section;
        *err = ERR_NOT_FOUND_SECTION;
        return nullptr;
    }
    for (IniItem& item : s->items) {
        if (item.key == key) {
            *err = RET_OK;
            return &item;
        }
    }
    errMsg = "not find the key " + key;
    *err = ERR_NOT_FOUND_KEY;
    return nullptr;
}

int IniFile::getValue(const std::string& section, const std::string& key, std::string* value,
                      std::string* comment) {
    int err;
    const IniItem* item = findItem(section, key, &err);
    if (!item) return err;
    if (value) *value = item->value;
    if (comment) *comment = item->comment;
    return RET_OK;
}

int IniFile::GetStringValue(const std::string& section, const std::string& key, std::string* value) {
    return getValue(section, key, value, nullptr);
}

int IniFile::GetIntValue(const std::string& section, const std::string& key, int* value) {
    std::string text;
    *value = 0;
    const int err = getValue(section, key, &text, nullptr);
    if (err != RET_OK) return err;
    int number = 0;
    if (textkit::readLeadingInt(text, &number) != textkit::IntRead::Ok) {
        errMsg = "not a number: " + key + "=" + text;
        return ERR_NOT_A_NUMBER;
    }
    *value = number;
    return RET_OK;
}

int IniFile::GetDoubleValue(const std::string& section, const std::string& key, double* value) {
    std::string text;
    const int err = getValue(section, key, &text, nullptr);
    *value = std::strtod(text.c_str(), nullptr);
    return err;
}

int IniFile::GetBoolValue(const std::string& section, const std::string& key, bool* value) {
    std::string text;
    const int err = getValue(section, key, &text, nullptr);
    if (err != RET_OK) return err;
    if (StringCmpIgnoreCase(text, "true") || text == "1")
        *value = true;
    else if (StringCmpIgnoreCase(text, "false") || text == "0")
        *value = false;
    return RET_OK;
}

void IniFile::GetStringValueOrDefault(const std::string& section, const std::string& key,
                                      std::string* value, const std::string& defaultValue) {
    if (GetStringValue(section, key, value) != RET_OK) *value = defaultValue;
}

void IniFile::GetIntValueOrDefault(const std::string& section, const std::string& key, int* value,
                                   int defaultValue) {
    if (GetIntValue(section, key, value) != RET_OK) *value = defaultValue;
}

void IniFile::GetDoubleValueOrDefault(const std::string& section, const std::string& key,
                                      double* value, double defaultValue) {
    if (GetDoubleValue(section, key, value) != RET_OK) *value = defaultValue;
}

void IniFile::GetBoolValueOrDefault(const std::string& section, const std::string& key,
                                    bool* value, bool defaultValue) {
    if (GetBoolValue(section, key, value) != RET_OK) *value = defaultValue;
}

int IniFile::commentFields(const std::string& section, const std::string& key,
                           const char* missingSection, std::string** comment,
                           std::string** rightComment) {
    IniSection* s = getSection(section);
    if (!s) {
        errMsg = missingSection + section;
        return ERR_NOT_FOUND_SECTION;
    }
    if (key.empty()) {
        *comment = &s->comment;
        *rightComment = &s->rightComment;
        return RET_OK;
    }
    for (IniItem& item : s->items) {
        if (item.key == key) {
            *comment = &item.comment;
            *rightComment = &item.rightComment;
            return RET_OK;
        }
    }
    errMsg = "not find the key " + key;
    return ERR_NOT_FOUND_KEY;
}

int IniFile::GetComment(const std::string& section, const std::string& key, std::string* comment) {
    std::string *c, *rc;
    const int err = commentFields(section, key, "not find the section ", &c, &rc);
    if (err == RET_OK) *comment = *c;
    return err;
}

int IniFile::GetRightComment(const std::string& section, const std::string& key,
                             std::string* rightComment) {
    std::string *c, *rc;
    const int err = commentFields(section, key, "not find the section ", &c, &rc);
    if (err == RET_OK) *rightComment = *rc;
    return err;
}

int IniFile::GetValues(const std::string& section, const std::string& key,
                       std::vector<std::string>* values) {
    return GetValues(section, key, values, nullptr);
}

int IniFile::GetValues(const std::string& section, const std::string& key,
                       std::vector<std::string>* values, std::vector<std::string>* comments) {
    values->clear();
    if (comments) comments->clear();
    IniSection* s = getSection(section);
    if (!s) {
        errMsg = "not find the section " + section;
        return ERR_NOT_FOUND_SECTION;
    }
    for (const IniItem& item : s->items) {
        if (item.key != key) continue;
        values->push_back(item.value);
        if (comments) comments->push_back(item.comment);
    }
    if (values->empty()) {
        errMsg = "not find the key " + key;
        return ERR_NOT_FOUND_KEY;
    }
    return RET_OK;
}

int IniFile::GetSections(std::vector<std::string>* sections) {
    for (const IniSection* s : sections_vt) sections->push_back(s->name);
    return static_cast<int>(sections->size());
}

int IniFile::GetSectionNum() { return static_cast<int>(sections_vt.size()); }

bool IniFile::HasSection(const std::string& section) { return getSection(section) != nullptr; }

bool IniFile::HasKey(const std::string& section, const std::string& key) {
    IniSection* s = getSection(section);
    if (!s) return false;
    for (const IniItem& item : s->items)
        if (item.key == key) return true;
    return false;
}

int IniFile::setValue(const std::string& section, const std::string& key,
                      const std::string& value, const std::string& comment) {
    // Refused rather than saved as text that loads back differently (or
    // not at all, which would stop every later save).
    const struct {
        const char* what;
        const std::string& text;
    } fields[] = {{"section name", section}, {"key", key}, {"value", value}};
    for (const auto& field : fields) {
        const std::string why = unsavableReason(field.text);
        if (!why.empty()) {
            errMsg = std::string("cannot save the ") + field.what + " \"" + field.text + "\": it " + why;
            return ERR_UNSAVABLE_TEXT;
        }
    }
    const std::string fullComment = comment.empty() ? comment : commentDelimiter + comment;
    IniSection* s = getSection(section);
    if (!s) {
        s = new (std::nothrow) IniSection();
        if (!s) {
            errMsg = "no enough memory!";
            return ERR_NO_ENOUGH_MEMORY;
        }
        s->name = section;
        if (section.empty())
            sections_vt.insert(sections_vt.begin(), s);
        else
            sections_vt.push_back(s);
    }
    for (IniItem& item : s->items) {
        if (item.key == key) {
            const std::string why = unsavableLineReason(key, value, item.rightComment, commentDelimiter);
            if (!why.empty()) {
                errMsg = "cannot save the value \"" + value + "\" beside the right comment \"" +
                         item.rightComment + "\": the line " + why;
                return ERR_UNSAVABLE_TEXT;
            }
            item.value = value;
            item.comment = fullComment;
            return RET_OK;
        }
    }
    IniItem item;
    item.key = key;
    item.value = value;
    item.comment = fullComment;
    s->items.push_back(item);
    return RET_OK;
}

int IniFile::SetStringValue(const std::string& section, const std::string& key,
                            const std::string& value) {
    return setValue(section, key, value, "");
}

int IniFile::SetIntValue(const std::string& section, const std::string& key, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", value);
    return SetStringValue(section, key, buf);
}

int IniFile::SetDoubleValue(const std::string& section, const std::string& key, double value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", value);
    return SetStringValue(section, key, buf);
}

int IniFile::SetBoolValue(const std::string& section, const std::string& key, bool value) {
    return SetStringValue(section, key, value ? "true" : "false");
}

int IniFile::SetComment(const std::string& section, const std::string& key,
                        const std::string& comment) {
    std::string *c, *rc;
    const int err = commentFields(section, key, "Not find the section ", &c, &rc);
    if (err == RET_OK) *c = comment;
    return err;
}

int IniFile::SetRightComment(const std::string& section, const std::string& key,
                             const std::string& rightComment) {
    std::string *c, *rc;
    const std::string why = unsavableCommentReason(rightComment);
    if (!why.empty()) {
        errMsg = "cannot save the right comment \"" + rightComment + "\": it " + why;
        return ERR_UNSAVABLE_TEXT;
    }
    const int err = commentFields(section, key, "Not find the section ", &c, &rc);
    if (err != RET_OK) return err;
    if (!key.empty()) {
        std::string value;
        getValue(section, key, &value, nullptr);
        const std::string lineWhy = unsavableLineReason(key, value, rightComment, commentDelimiter);
        if (!lineWhy.empty()) {
            errMsg = "cannot save the right comment \"" + rightComment + "\" beside the value \"" + value +
                     "\": the line " + lineWhy;
            return ERR_UNSAVABLE_TEXT;
        }
    }
    *rc = rightComment;
    return RET_OK;
}

void IniFile::SetCommentDelimiter(const std::string& delimiter) { commentDelimiter = delimiter; }

void IniFile::DeleteSection(const std::string& section) {
    for (IniSection_it it = sections_vt.begin(); it != sections_vt.end(); ++it) {
        if ((*it)->name == section) {
            delete *it;
            sections_vt.erase(it);
            return;
        }
    }
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    IniSection* s = getSection(section);
    if (!s) return;
    for (IniSection::IniItem_it it = s->begin(); it != s->end(); ++it) {
        if (it->key == key) {
            s->items.erase(it);
            return;
        }
    }
}

const std::string& IniFile::GetErrMsg() { return errMsg; }

void IniFile::print() {
    std::printf("############ print start ############\n");
    std::printf("filePath:[%s]\n", iniFilePath.c_str());
    std::printf("commentDelimiter:[%s]\n", commentDelimiter.c_str());
    for (const IniSection* s : sections_vt) {
        std::printf("comment :[\n%s]\n", s->comment.c_str());
        std::printf("section :\n[%s]\n", s->name.c_str());
        if (!s->rightComment.empty()) std::printf("rightComment:\n%s", s->rightComment.c_str());
        for (const IniItem& item : s->items) {
            std::printf("    comment :[\n%s]\n", item.comment.c_str());
            std::printf("    parm    :%s=%s\n", item.key.c_str(), item.value.c_str());
            if (!item.rightComment.empty())
                std::printf("    rcomment:[\n%s]\n", item.rightComment.c_str());
        }
    }
    std::printf("############ print end ############\n");
}

}  // namespace inifile
