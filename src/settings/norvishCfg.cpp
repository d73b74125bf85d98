/*
 * Holds the input module's settings in memory and keeps them in step with a settings file that
 * other programs may write too. Three tables tie a group and key of the file to a member and its
 * default. A load reads the text, parses it into read_ and fills the members row by row, while the
 * getters hand out copies under lock_. Setters come in two kinds: some also write their one line
 * back to the file through persistText, the others change the member alone until the next load.
 * cfgStamp_ records the file's state at the last load or own write, which is how a change made by
 * others is noticed.
 */
#include "norvishCfg.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "atomic_file.h"
#include "failure_notice.h"
#include "inifile.h"
#include "norvishCfgEdit.h"
#include "sutils.h"
#include "text_toolkit.h"
#include "vexlelog.h"
#include "wenlora_paths.h"

typedef mutex_guard<thread_mutex> Guard;

// One row of the integer table. The member pointer lets a single loop load the settings and lets a
// setter find the group and key of the member it changes. A row with a null key ends the table, so
// the loops need no length and that row must stay last.
struct NorvishCfg::IntKey {
    const char* group;
    const char* key;
    int NorvishCfg::*field;
    int def;
};
// The same row for switches. These rows are used for loading only: no setter here writes a bool
// back to the file.
struct NorvishCfg::BoolKey {
    const char* group;
    const char* key;
    bool NorvishCfg::*field;
    bool def;
};
// The same row for texts. def must not be null in a real row, since readFields assigns it to a
// std::string.
struct NorvishCfg::StringKey {
    const char* group;
    const char* key;
    std::string NorvishCfg::*field;
    const char* def;
};

// Every key the module reads, with the module's default.
const NorvishCfg::IntKey NorvishCfg::kIntKeys[] = {
    {"common", "enzh", &NorvishCfg::enzh_, 1},
    {"common", "input_mode", &NorvishCfg::input_mode_, 1},
    {"common", "status_bar_display", &NorvishCfg::status_bar_display_, 1},
    {"common", "preliminary_word_num", &NorvishCfg::preliminary_word_num_, 5},
    {"common", "oneself_mode", &NorvishCfg::oneself_mode_, 0},
    {"common", "candidate_column_style", &NorvishCfg::candidate_column_style_, 0},
    {"phonetic", "phonetic_habit", &NorvishCfg::phonetic_habit_, 1},
    {"phonetic", "double_phonetic_plan", &NorvishCfg::double_phonetic_plan_, 1},
    {"shortcut", "exchange_handle", &NorvishCfg::exchange_handle_, 1},
    {"speech", "speech_language", &NorvishCfg::speech_language_, 1},
    {"five_stroke", "five_stroke_habit_decklink", &NorvishCfg::five_stroke_habit_decklink_, 1},
    {"five_stroke", "five_stroke_enter_function", &NorvishCfg::five_stroke_enter_function_, 1},
    {"five_stroke", "input_style", &NorvishCfg::input_style_, 2},
    {nullptr, nullptr, nullptr, 0},
};

// A default here also stands in for a text that readBool does not know: "maybe" for
// input_engine_enable gives true, for disable_correct false.
const NorvishCfg::BoolKey NorvishCfg::kBoolKeys[] = {
    {"common", "print_decoding_log", &NorvishCfg::print_decoding_log_, false},
    {"common", "disable_correct", &NorvishCfg::disable_correct_, false},
    {"common", "disable_content", &NorvishCfg::disable_content_, false},
    {"common", "start_norvish_qimpanel", &NorvishCfg::start_norvish_qimpanel_, true},
    {"user_info", "auto_sync_imconfig_enable", &NorvishCfg::auto_sync_imconfig_enable_, false},
    {"user_info", "auto_sync_userdict_enable", &NorvishCfg::auto_sync_userdict_enable_, false},
    {"shortcut", "speech_shortcut_enable", &NorvishCfg::speech_shortcut_enable_, true},
    {"shortcut", "input_engine_enable", &NorvishCfg::input_engine_enable_, true},
    {"shortcut", "chinese_english_punctuation_enable", &NorvishCfg::chinese_english_punctuation_enable_, true},
    {"shortcut", "simplified_traditional_enable", &NorvishCfg::simplified_traditional_enable_, true},
    {"shortcut", "full_half_angle_enable", &NorvishCfg::full_half_angle_enable_, true},
    {nullptr, nullptr, nullptr, false},
};

// Defaults apply only when the key is not found. A text that is found is taken as it stands, with
// no check of its form here, so users of these values must cope with odd ones.
const NorvishCfg::StringKey NorvishCfg::kStringKeys[] = {
    {"common", "conflict_name", &NorvishCfg::conflict_name_,
     "sogou-qimpanel-watchdog;sogou-qimpanel;sogouImeService;sogouImeService-watchdog"},
    {"phonetic", "fuzzy_syllables", &NorvishCfg::fuzzy_syllables_, "0"},
    {"shortcut", "page_turning_shortcut", &NorvishCfg::page_turning_shortcut_, "111"},
    {"shortcut", "speech_shortcut_value", &NorvishCfg::speech_shortcut_value_, "Ctrl+Shift+Z"},
    {"shortcut", "input_engine_value", &NorvishCfg::input_engine_value_, "Ctrl+Shift+X"},
    {"shortcut", "chinese_english_punctuation_value", &NorvishCfg::chinese_english_punctuation_value_,
     "Ctrl+Shift+C"},
    {"shortcut", "simplified_traditional_value", &NorvishCfg::simplified_traditional_value_,
     "Ctrl+Shift+M"},
    {"shortcut", "full_half_angle_value", &NorvishCfg::full_half_angle_value_, "Ctrl+Shift+N"},
    {nullptr, nullptr, nullptr, nullptr},
};

namespace {

// The leading decimal number of a value (blanks and a sign allowed before
// it, anything after it ignored); false when the value does not start with
// one or does not fit an int.
bool leadingInt(const std::string& text, int* out) {
    // Read into a local first, so that *out is untouched on failure whatever readLeadingInt leaves
    // behind.
    int value = 0;
    if (textkit::readLeadingInt(text, &value) != textkit::IntRead::Ok) return false;
    *out = value;
    return true;
}

// "true"/"1" and "false"/"0" in any case; other texts leave *out alone.
void readBool(const std::string& text, bool* out) {
    // Compared in lower case, so "TRUE" and "True" both count as true. The match is on the whole
    // text: "1 " with a trailing blank would match nothing and keep the caller's value.
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of UTF-8 Chinese text become where char is signed.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "1") *out = true;
    if (lower == "false" || lower == "0") *out = false;
}

// Finds the row of a member by comparing member pointers. decltype takes the pointer type from the
// table's own row, so one template serves the int and the string table. The result is null for a
// member without a row, and persistInt and persistString use it unchecked: a member given to them
// must be in its table.
template <class Table>
const Table* findKey(const Table* table, decltype(Table::field) field) {
    for (const Table* k = table; k->key; ++k) {
        if (k->field == field) return k;
    }
    return nullptr;
}

}  // namespace

// Reads no file and applies no table defaults; those arrive with the first loadCfg or loadValues.
NorvishCfg::NorvishCfg() {}

// Gives the path of the settings file, or an empty string when there is no configuration
// directory. Failing to create the directory is only logged: the path is still returned, and a
// later read or write reports its own error.
std::string NorvishCfg::settingsPath() {
    std::string dir = wenlora::paths::configDir();
    if (dir.empty()) return std::string();
    int rc = sp::create_directory(dir.c_str(), false, true);
    if (rc != 0) VEXLELOG_ERROR("NorvishCfg::settingsPath | create %s failed: %d", dir.c_str(), rc);
    return wenlora::paths::settingsFile();
}

// Makes path the current file and returns 0 or an error code. The members are filled even on an
// error, so after a failed load they hold defaults or whatever could be parsed, never values of
// the former file.
int NorvishCfg::loadCfg(const std::string& path) {
    Guard guard(lock_);
    cfgFile_ = path;
    // The stamp is taken before the read. If another program writes in between, the stamp is older
    // than the text and checkCfgUpdated asks for one more load; taken afterwards, it could hide
    // that change.
    cfgStamp_ = FileStamp::of(path);
    // Cleared up front, as an empty path skips the read and would otherwise leave the former
    // file's text for saveCfg to write.
    text_.clear();
    int rc = inifile::ERR_OPEN_FILE_FAILED;
    if (!path.empty() && sp::read_file(path, &text_) == 0) {
        read_ = norvish_cfg::readSettings(text_);
        rc = read_.code;
    } else {
        // Drops the former file's values so that the members fall back on their defaults. A
        // missing file is still reported through rc, but only a file that exists and cannot be
        // read marks read_ with an error, which makes saveCfg refuse.
        read_ = norvish_cfg::SettingsText();
        // A file that exists but cannot be read is not ours to replace.
        if (cfgStamp_.exists) read_.code = inifile::ERR_OPEN_FILE_FAILED;
    }
    readFields();
    VEXLELOG_INFO(
        "enzh_:%d, input_mode_:%d, status_bar_display_:%d, preliminary_word_num_:%d, oneself_mode_:%d, "
        "conflict_name_:%s, phonetic_habit_:%d, double_phonetic_plan_:%d,fuzzy_syllables_:%s, "
        "page_turning_shortcut_:%s, exchange_handle_:%d, speech_language_:%d, "
        "five_stroke_habit_decklink_:%d, five_stroke_enter_function_:%d",
        enzh_, input_mode_, status_bar_display_, preliminary_word_num_, oneself_mode_,
        conflict_name_.c_str(), phonetic_habit_, double_phonetic_plan_, fuzzy_syllables_.c_str(),
        page_turning_shortcut_.c_str(), exchange_handle_, speech_language_,
        five_stroke_habit_decklink_, five_stroke_enter_function_);
    return rc;
}

// Fills the members of all three tables from read_; the caller must hold lock_. Values set only in
// memory are overwritten here. For preliminary_word_num a text of "7" gives 7, while "abc" or a
// missing key gives the default 5.
void NorvishCfg::readFields() {
    for (const IntKey* k = kIntKeys; k->key; ++k) {
        std::string text;
        int v = k->def;
        if (read_.find(k->group, k->key, &text) && !leadingInt(text, &v)) v = k->def;
        this->*(k->field) = v;
    }
    for (const BoolKey* k = kBoolKeys; k->key; ++k) {
        std::string text;
        bool v = k->def;
        if (read_.find(k->group, k->key, &text)) readBool(text, &v);  // other texts leave the default
        this->*(k->field) = v;
    }
    for (const StringKey* k = kStringKeys; k->key; ++k) {
        std::string v;
        if (!read_.find(k->group, k->key, &v)) v = k->def;
        this->*(k->field) = v;
    }
}

// Takes settings already parsed elsewhere instead of reading a file. cfgFile_, cfgStamp_ and text_
// stay as they were; only read_ and the members change.
void NorvishCfg::loadValues(const norvish_cfg::SettingsText& values) {
    Guard guard(lock_);
    read_ = values;
    readFields();
}

// loadCfg takes lock_ again while this guard holds it, so the mutex must let the same thread lock
// twice. The outer guard keeps cfgFile_ from changing between passing it on and loading it.
int NorvishCfg::reloadCfg() {
    Guard guard(lock_);
    return loadCfg(cfgFile_);
}

// Writes the text of the last load or persisted setting, not the members: values set only in
// memory do not reach the file. A null path means the current file.
int NorvishCfg::saveCfg(const char* path) {
    Guard guard(lock_);
    std::string target = path ? std::string(path) : cfgFile_;
    if (target.empty()) return inifile::ERR_OPEN_FILE_FAILED;
    // Only the whole file is ours to write back.
    if (read_.code != 0) return inifile::ERR_INCOMPLETE_LOAD;
    std::string error;
    if (sp::write_file_atomic(target, text_, &error) != 0) {
        VEXLELOG_ERROR("NorvishCfg::saveCfg | %s: %s", target.c_str(), error.c_str());
        return inifile::ERR_WRITE_FILE_FAILED;
    }
    // Without a new stamp checkCfgUpdated would take our own write for someone else's. A copy
    // written to another path says nothing about the current file, so its stamp stays.
    if (target == cfgFile_) cfgStamp_ = FileStamp::of(target);
    return 0;
}

// Only compares stamps and loads nothing; it goes on returning true until a load or an own save
// renews cfgStamp_.
bool NorvishCfg::checkCfgUpdated() {
    Guard guard(lock_);
    return FileStamp::of(cfgFile_) != cfgStamp_;
}

time_t NorvishCfg::get_file_mtime(const std::string& path) {
    return sp::get_file_mtime(path);
}

std::string NorvishCfg::cfgFile() {
    Guard guard(lock_);
    return cfgFile_;
}

// Writes one key to the current file and returns 0 or an error code. It takes no lock itself:
// persistInt and persistString call it with lock_ held. A missing file counts as empty content, so
// the first setting saved creates it.
int NorvishCfg::persistText(const char* group, const char* key, const std::string& text) {
    if (cfgFile_.empty()) return inifile::ERR_OPEN_FILE_FAILED;
    // What the other programs wrote since our last load must survive: work
    // on the file as it is now, not on our copy of it, and change nothing
    // but the one line of the key.
    const FileStamp before = FileStamp::of(cfgFile_);
    // Remembered before our own write, which changes the stamp as well and would make the two
    // causes impossible to tell apart.
    const bool othersWrote = before != cfgStamp_;
    std::string content;
    if (before.exists && sp::read_file(cfgFile_, &content) != 0) {
        VEXLELOG_ERROR("NorvishCfg::persistText | %s/%s not saved, cannot read %s", group, key, cfgFile_.c_str());
        failure_notice::notSaved(failure_notice::kSettings, cfgFile_, "文件无法读取");
        return inifile::ERR_OPEN_FILE_FAILED;
    }
    // A file we cannot parse in full is not ours to touch.
    const norvish_cfg::SettingsText current = norvish_cfg::readSettings(content);
    if (current.code != 0) {
        VEXLELOG_ERROR("NorvishCfg::persistText | %s/%s not saved, load %s ret:%d", group, key,
                       cfgFile_.c_str(), current.code);
        failure_notice::notSaved(failure_notice::kSettings, cfgFile_, "文件有无法解析的行，未改动");
        return current.code;
    }
    // Every start sets the language, mostly to what the file already says:
    // a rewrite then only costs fcitx's start a synced write.
    std::string stored;
    // The texts are compared, not the numbers: a stored "01" differs from "1" and is rewritten. A
    // missing file never counts as unchanged.
    const bool unchanged = before.exists && current.find(group, key, &stored) && stored == text;
    norvish_cfg::setValueLine(content, group, key, text);
    std::string error;
    if (!unchanged && sp::write_file_atomic(cfgFile_, content, &error) != 0) {
        VEXLELOG_ERROR("NorvishCfg::persistText | %s/%s not saved, save %s: %s", group, key,
                       cfgFile_.c_str(), error.c_str());
        failure_notice::notSaved(failure_notice::kSettings, cfgFile_, error);
        return inifile::ERR_WRITE_FILE_FAILED;
    }
    // Keep the copy in step with the file; the fields keep their values
    // until the next load, which still sees a change made by others.
    text_ = content;
    // Parsed again so that read_ matches text_, including lines other programs added. readFields
    // is not called, so the members do not follow yet.
    read_ = norvish_cfg::readSettings(text_);
    // If others wrote first, the old stamp stays on purpose. Say another program changed
    // input_style and then speech_language is saved here: the file keeps both, checkCfgUpdated
    // still returns true, and the next load brings input_style into its member. A fresh stamp
    // would leave that change unnoticed.
    if (!othersWrote) cfgStamp_ = FileStamp::of(cfgFile_);
    return 0;
}

// ---- getters and setters ----

int NorvishCfg::getInt(int NorvishCfg::*field) {
    Guard guard(lock_);
    return this->*field;
}

bool NorvishCfg::getBool(bool NorvishCfg::*field) {
    Guard guard(lock_);
    return this->*field;
}

// Returns a copy made under the lock; a reference could be read while a load on another thread
// replaces the text.
std::string NorvishCfg::getString(std::string NorvishCfg::*field) {
    Guard guard(lock_);
    return this->*field;
}

// The member is set before the save, so the running module uses the new value even when the file
// cannot be written; the return code tells only about the file.
int NorvishCfg::persistInt(int NorvishCfg::*field, int v) {
    Guard guard(lock_);
    this->*field = v;
    const IntKey* k = findKey(kIntKeys, field);
    return persistText(k->group, k->key, std::to_string(v));
}

int NorvishCfg::persistString(std::string NorvishCfg::*field, const std::string& v) {
    Guard guard(lock_);
    this->*field = v;
    const StringKey* k = findKey(kStringKeys, field);
    return persistText(k->group, k->key, v);
}

// Getters and setters share a name: without an argument it reads, with one it sets. Each call
// locks on its own, so two getters in a row may see values from before and after a load.
int NorvishCfg::enzh() { return getInt(&NorvishCfg::enzh_); }
int NorvishCfg::input_mode() { return getInt(&NorvishCfg::input_mode_); }
int NorvishCfg::status_bar_display() { return getInt(&NorvishCfg::status_bar_display_); }
// The number as loaded or set, with no range check. Use candidatesPerPage for the size of a page.
int NorvishCfg::preliminary_word_num() { return getInt(&NorvishCfg::preliminary_word_num_); }
// Limits the setting to the range from kFewestCandidates to kMostCandidates: a value below gives
// the lower bound, one above the upper. The stored setting itself is not corrected.
int NorvishCfg::candidatesPerPage() {
    return std::min(std::max(preliminary_word_num(), kFewestCandidates), kMostCandidates);
}
int NorvishCfg::oneself_mode() { return getInt(&NorvishCfg::oneself_mode_); }
std::string NorvishCfg::conflict_name() { return getString(&NorvishCfg::conflict_name_); }
// The session reads this once for a page of candidates, before its loop, so the entries of a page
// are logged together or not at all.
bool NorvishCfg::print_decoding_log() { return getBool(&NorvishCfg::print_decoding_log_); }
// When true, the session leaves the CORRECT flag out of the pinyin engine methods; five-stroke and
// stroke mode do not carry the flag either way.
bool NorvishCfg::disable_correct() { return getBool(&NorvishCfg::disable_correct_); }
bool NorvishCfg::disable_content() { return getBool(&NorvishCfg::disable_content_); }
int NorvishCfg::candidate_column_style() { return getInt(&NorvishCfg::candidate_column_style_); }
bool NorvishCfg::start_norvish_qimpanel() { return getBool(&NorvishCfg::start_norvish_qimpanel_); }
int NorvishCfg::phonetic_habit() { return getInt(&NorvishCfg::phonetic_habit_); }
int NorvishCfg::double_phonetic_plan() { return getInt(&NorvishCfg::double_phonetic_plan_); }
std::string NorvishCfg::fuzzy_syllables() { return getString(&NorvishCfg::fuzzy_syllables_); }
std::string NorvishCfg::page_turning_shortcut() { return getString(&NorvishCfg::page_turning_shortcut_); }
int NorvishCfg::exchange_handle() { return getInt(&NorvishCfg::exchange_handle_); }
int NorvishCfg::speech_language() { return getInt(&NorvishCfg::speech_language_); }
// An int used as a switch: with any value but 0 the session commits a four-key five-stroke code at
// once if it has exactly one candidate.
int NorvishCfg::five_stroke_habit_decklink() { return getInt(&NorvishCfg::five_stroke_habit_decklink_); }
int NorvishCfg::five_stroke_enter_function() { return getInt(&NorvishCfg::five_stroke_enter_function_); }
int NorvishCfg::input_style() { return getInt(&NorvishCfg::input_style_); }
bool NorvishCfg::auto_sync_imconfig_enable() { return getBool(&NorvishCfg::auto_sync_imconfig_enable_); }
bool NorvishCfg::auto_sync_userdict_enable() { return getBool(&NorvishCfg::auto_sync_userdict_enable_); }
bool NorvishCfg::speech_shortcut_enable() { return getBool(&NorvishCfg::speech_shortcut_enable_); }
std::string NorvishCfg::speech_shortcut_value() { return getString(&NorvishCfg::speech_shortcut_value_); }
bool NorvishCfg::input_engine_enable() { return getBool(&NorvishCfg::input_engine_enable_); }
std::string NorvishCfg::input_engine_value() { return getString(&NorvishCfg::input_engine_value_); }
bool NorvishCfg::chinese_english_punctuation_enable() {
    return getBool(&NorvishCfg::chinese_english_punctuation_enable_);
}
std::string NorvishCfg::chinese_english_punctuation_value() {
    return getString(&NorvishCfg::chinese_english_punctuation_value_);
}
bool NorvishCfg::simplified_traditional_enable() {
    return getBool(&NorvishCfg::simplified_traditional_enable_);
}
std::string NorvishCfg::simplified_traditional_value() {
    return getString(&NorvishCfg::simplified_traditional_value_);
}
bool NorvishCfg::full_half_angle_enable() { return getBool(&NorvishCfg::full_half_angle_enable_); }
std::string NorvishCfg::full_half_angle_value() { return getString(&NorvishCfg::full_half_angle_value_); }

// From here to full_half_angle_value the setters save to the file as well and return persistText's
// code, 0 on success.
int NorvishCfg::enzh(int v) { return persistInt(&NorvishCfg::enzh_, v); }
int NorvishCfg::input_mode(int v) { return persistInt(&NorvishCfg::input_mode_, v); }
int NorvishCfg::phonetic_habit(int v) { return persistInt(&NorvishCfg::phonetic_habit_, v); }
int NorvishCfg::status_bar_display(int v) { return persistInt(&NorvishCfg::status_bar_display_, v); }
int NorvishCfg::speech_language(int v) { return persistInt(&NorvishCfg::speech_language_, v); }
int NorvishCfg::speech_shortcut_value(const std::string& v) {
    return persistString(&NorvishCfg::speech_shortcut_value_, v);
}
int NorvishCfg::input_engine_value(const std::string& v) {
    return persistString(&NorvishCfg::input_engine_value_, v);
}
int NorvishCfg::chinese_english_punctuation_value(const std::string& v) {
    return persistString(&NorvishCfg::chinese_english_punctuation_value_, v);
}
int NorvishCfg::simplified_traditional_value(const std::string& v) {
    return persistString(&NorvishCfg::simplified_traditional_value_, v);
}
int NorvishCfg::full_half_angle_value(const std::string& v) {
    return persistString(&NorvishCfg::full_half_angle_value_, v);
}

// Sets a member without touching the file, read_ or text_, so the value lasts until the next load.
// Being outside the class, it cannot name the private members; the setters below pass in the lock
// and the field.
template <class T>
static void setInMemory(thread_mutex& lock, T& field, const T& v) {
    Guard guard(lock);
    field = v;
}

// Takes any number; the limits are applied when candidatesPerPage reads it.
void NorvishCfg::preliminary_word_num(int v) { setInMemory(lock_, preliminary_word_num_, v); }
void NorvishCfg::double_phonetic_plan(int v) { setInMemory(lock_, double_phonetic_plan_, v); }
void NorvishCfg::fuzzy_syllables(const std::string& v) { setInMemory(lock_, fuzzy_syllables_, v); }
void NorvishCfg::page_turning_shortcut(const std::string& v) {
    setInMemory(lock_, page_turning_shortcut_, v);
}
void NorvishCfg::exchange_handle(int v) { setInMemory(lock_, exchange_handle_, v); }
void NorvishCfg::five_stroke_habit_decklink(int v) { setInMemory(lock_, five_stroke_habit_decklink_, v); }
void NorvishCfg::five_stroke_enter_function(int v) { setInMemory(lock_, five_stroke_enter_function_, v); }
void NorvishCfg::input_style(int v) { setInMemory(lock_, input_style_, v); }
void NorvishCfg::candidate_column_style(int v) { setInMemory(lock_, candidate_column_style_, v); }
void NorvishCfg::print_decoding_log(bool v) { setInMemory(lock_, print_decoding_log_, v); }
// Has no effect on an engine method already chosen: the session sees it the next time engineMethod
// is called.
void NorvishCfg::disable_correct(bool v) { setInMemory(lock_, disable_correct_, v); }
void NorvishCfg::disable_content(bool v) { setInMemory(lock_, disable_content_, v); }
void NorvishCfg::start_norvish_qimpanel(bool v) { setInMemory(lock_, start_norvish_qimpanel_, v); }
