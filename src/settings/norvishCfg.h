// The module's view of the shared settings file inputmethod.ini: one
// process-wide object that loads every key the module acts on (with the
// module's own defaults), notices that another program rewrote the file, and
// persists the few values the module's toggles change.
//
// The settings program writes the same file at any time. So a persisting
// setter never writes back the copy taken at the last load: it re-reads the
// file, changes its one key and replaces the file atomically; everything the
// other program wrote meanwhile survives. A file that cannot be parsed in
// full is never written over. The file is read as the settings program
// reads it (norvishCfgEdit.h): a group may stand twice, and of a key that
// stands twice the last line counts.
//
// Reading never fails: a missing file, a missing key or a value that does not
// parse gives the key's module default.
//
// Threads: the fcitx thread (callbacks, resets, toggles), the engine thread
// (hourly reload) and the panel thread all use the object. Every operation
// holds the object's recursive lock, which is innermost: nothing is called
// under it that takes another lock.
#pragma once

#include <ctime>
#include <string>

#include "file_stamp.h"
#include "mutex.h"
#include "norvishCfgEdit.h"
#include "norvishCfgValues.h"

class NorvishCfg {
public:
    // The module keeps one in its state; tests and tools keep their own.
    NorvishCfg();
    NorvishCfg(const NorvishCfg&) = delete;
    NorvishCfg& operator=(const NorvishCfg&) = delete;

    // wenlora::paths::settingsFile() (the file the Qt programs use,
    // "$XDG_CONFIG_HOME/wenlora/inputmethod.ini" or
    // "~/.config/wenlora/inputmethod.ini") with its folder created. Empty when
    // the home folder is unknown: nothing is created (never a relative "~"),
    // loadCfg("") keeps the defaults and the setters write nothing.
    static std::string settingsPath();

    // Loads the file and every field from it; the fields are set whatever the
    // result. 0 loaded, 6 the file did not open, 2-5 a line did not parse
    // (the keys after it read their defaults).
    int loadCfg(const std::string& path);
    int reloadCfg();
    // Every field from values another reader of the same file holds (the
    // settings program, to show what the module makes of them); the file is
    // not touched.
    void loadValues(const norvish_cfg::SettingsText& values);
    // Writes the in-memory copy to `path` (null: the loaded path). Refused
    // (non-zero) when the copy is not the whole file.
    int saveCfg(const char* path = nullptr);
    // True when the file changed (size or nanosecond time) since the last
    // load or own save.
    bool checkCfgUpdated();
    // Modification time in seconds, 0 when the file cannot be examined.
    static time_t get_file_mtime(const std::string& path);
    std::string cfgFile();

    // ---- getters, one per key (values as last loaded or set) ----
    int enzh();
    int input_mode();
    int status_bar_display();
    int preliminary_word_num();
    int oneself_mode();
    std::string conflict_name();
    bool print_decoding_log();
    bool disable_correct();
    bool disable_content();
    int candidate_column_style();
    bool start_norvish_qimpanel();
    int phonetic_habit();
    int double_phonetic_plan();
    std::string fuzzy_syllables();
    std::string page_turning_shortcut();
    int exchange_handle();
    int speech_language();
    int five_stroke_habit_decklink();
    int five_stroke_enter_function();
    int input_style();
    bool auto_sync_imconfig_enable();
    bool auto_sync_userdict_enable();
    bool speech_shortcut_enable();
    std::string speech_shortcut_value();
    bool input_engine_enable();
    std::string input_engine_value();
    bool chinese_english_punctuation_enable();
    std::string chinese_english_punctuation_value();
    bool simplified_traditional_enable();
    std::string simplified_traditional_value();
    bool full_half_angle_enable();
    std::string full_half_angle_value();

    // ---- the integer keys by meaning (norvishCfgValues.h) ----
    InputMode inputMode() { return static_cast<InputMode>(input_mode()); }
    Language language() { return static_cast<Language>(enzh()); }
    StatusBarDisplay statusBarDisplay() { return static_cast<StatusBarDisplay>(status_bar_display()); }
    CandidateLayout candidateLayout() { return static_cast<CandidateLayout>(candidate_column_style()); }
    PhoneticHabit phoneticHabit() { return static_cast<PhoneticHabit>(phonetic_habit()); }
    FiveStrokeEnter fiveStrokeEnter() { return static_cast<FiveStrokeEnter>(five_stroke_enter_function()); }
    FiveStrokeStyle fiveStrokeStyle() { return static_cast<FiveStrokeStyle>(input_style()); }

    // The candidates shown a page: preliminary_word_num held to the
    // range the candidate window takes.
    static constexpr int kFewestCandidates = 3;
    static constexpr int kMostCandidates = 9;
    int candidatesPerPage();

    // The rules more than one part of the module decides by.
    bool usesFiveStroke() { return inputMode() == InputMode::FiveStroke; }
    // The scheme chosen; it applies only while pinyin is typed.
    bool usesDoublePinyin() { return phoneticHabit() == PhoneticHabit::DoublePinyin; }
    bool typesChinese() { return language() == Language::Chinese; }

    // ---- persisting setters: re-read the file, set the key, save ----
    // Result: 0, or the INI library's code (the value in memory is set
    // either way).
    int enzh(int v);
    int input_mode(int v);
    int phonetic_habit(int v);
    int status_bar_display(int v);
    int speech_language(int v);
    int speech_shortcut_value(const std::string& v);
    int input_engine_value(const std::string& v);
    int chinese_english_punctuation_value(const std::string& v);
    int simplified_traditional_value(const std::string& v);
    int full_half_angle_value(const std::string& v);

    // ---- setters that change only the value in memory ----
    void preliminary_word_num(int v);
    void double_phonetic_plan(int v);
    void fuzzy_syllables(const std::string& v);
    void page_turning_shortcut(const std::string& v);
    void exchange_handle(int v);
    void five_stroke_habit_decklink(int v);
    void five_stroke_enter_function(int v);
    void input_style(int v);
    void candidate_column_style(int v);
    void print_decoding_log(bool v);
    void disable_correct(bool v);
    void disable_content(bool v);
    void start_norvish_qimpanel(bool v);

private:
    struct IntKey;
    struct BoolKey;
    struct StringKey;
    static const IntKey kIntKeys[];
    static const BoolKey kBoolKeys[];
    static const StringKey kStringKeys[];

    void readFields();
    int getInt(int NorvishCfg::*field);
    bool getBool(bool NorvishCfg::*field);
    std::string getString(std::string NorvishCfg::*field);
    int persistInt(int NorvishCfg::*field, int v);
    int persistString(std::string NorvishCfg::*field, const std::string& v);
    // Must be called with the lock held.
    int persistText(const char* group, const char* key, const std::string& text);

    std::string cfgFile_;
    FileStamp cfgStamp_;  // of the file at the last load or own save
    // The file's text as last loaded or saved, and what it holds.
    std::string text_;
    norvish_cfg::SettingsText read_;

    int enzh_ = 0;
    int preliminary_word_num_ = 0;
    int input_mode_ = 0;
    int phonetic_habit_ = 0;
    int double_phonetic_plan_ = 0;
    std::string fuzzy_syllables_;
    std::string page_turning_shortcut_;
    std::string conflict_name_;
    bool print_decoding_log_ = false;
    bool disable_correct_ = false;
    bool disable_content_ = false;
    int candidate_column_style_ = 0;
    int exchange_handle_ = 0;
    int status_bar_display_ = 0;
    int speech_language_ = 0;
    int five_stroke_habit_decklink_ = 0;
    int five_stroke_enter_function_ = 0;
    int input_style_ = 0;
    int oneself_mode_ = 0;
    bool auto_sync_imconfig_enable_ = false;
    bool auto_sync_userdict_enable_ = false;
    bool speech_shortcut_enable_ = false;
    std::string speech_shortcut_value_;
    bool input_engine_enable_ = false;
    std::string input_engine_value_;
    bool chinese_english_punctuation_enable_ = false;
    std::string chinese_english_punctuation_value_;
    bool simplified_traditional_enable_ = false;
    std::string simplified_traditional_value_;
    bool full_half_angle_enable_ = false;
    std::string full_half_angle_value_;
    bool start_norvish_qimpanel_ = false;

    thread_mutex lock_;
};
