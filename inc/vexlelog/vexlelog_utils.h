// Free helpers the logging library builds on: time texts, ids, paths, file
// times, splitting and trimming, wildcard matching, folder listing and
// creation, character conversion and word-table look-up. No state, no locks.
// Paths use "/"; "\" is accepted as well.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "vexlelog_def.h"

namespace TAVO_VEXLELOG {

// Size of the buffer cur_time fills.
constexpr int TIME_BUF_LEN = 128;
// Longest path the joining helpers produce.
constexpr int MAX_PATH_LEN = 260;
// Longest piece split_str keeps.
constexpr size_t MAX_SPLIT_PIECE = 400;

// The local time now: "%Y-%m-%d_%H-%M-%S" with no_path_char (for file
// names); otherwise "%H:%M:%S" (sht_fmt) or "%y/%m/%d-%H:%M:%S", followed by
// " %03d" milliseconds. start_time and start_tick are not used.
char* cur_time(char* buf, bool no_path_char, bool sht_fmt, time_t start_time = 0,
               unsigned start_tick = 0);

int getpid();
// The calling thread's kernel id.
unsigned long thr_self();

// Module path and version look-ups: this platform has none, so "".
std::string mod_path_name(void* module);
std::string mod_version(const char* path);
// Folder of the module with a final separator: "" on this platform.
char* get_bin_path(char* buf, void* module);

// Base-2 logarithm rounded up; 0 for 0 and 1.
unsigned ln2(unsigned n);

// "/" and "\" become `sep`, runs of separators collapse. Returns the length.
int normalize_path(char* path, char sep = '/');
// Joins in place; null (nothing changed) beyond MAX_PATH_LEN characters.
char* cat_path(char* path, const char* more, char sep = '/');
bool is_abs_path(const char* path);
// Folder part with its final separator (or ""); last component; last
// component without its extension. Buffers of MAX_PATH_LEN bytes.
char* pathname_to_path(char* out, const char* path, char sep = '/');
char* pathname_to_name(char* out, const char* path, char sep = '/');
char* pathname_to_noextname(char* out, const char* path, char sep = '/');

// Modification time in seconds, 0 when the file is missing.
time_t file_mtime(const char* path);
// The modification time formatted (default "%Y-%m-%d %H:%M:%S"), "" when
// the file is missing.
std::string file_mtime_str(const char* path, const char* format = nullptr);

// Appends the pieces of `text` between separator characters; see sp::split_str.
int split_str(const char* text, std::vector<std::string>& out, const char* separators,
              bool trim = true, bool ignore_blank = false, bool supp_quote = false);
// Removes leading and trailing control characters and copies of `c`.
int trim_str(char* text, char c = ' ');
int trim_str(std::string& text, char c = ' ');

bool is_dir_exist(const char* path);
// Wildcard test; see sp::match_string.
bool match_string(const char* pattern, const char* text);
// Appends folder + name of the entries (directories included) whose names
// match `pattern`. -1 when an entry cannot be examined, errno when the folder
// cannot be opened, else 0.
int find_files(const char* folder, const char* pattern, std::vector<std::string>& out,
               bool recursive);
// Every non-empty prefix ending just before a separator, and the whole path
// when it does not end in one. -1 for an empty path.
int path_to_dir_tree(const char* path, std::vector<std::string>& out);
// Creates the folder (mode 0755), every missing level with `recursive`.
// 0, -1 (exists with fail_if_exist, or several levels without recursive),
// or the errno of the first failure.
int create_directory(const char* folder, bool fail_if_exist = false, bool recursive = true);

// The current locale's conversions; a text they reject is widened or
// narrowed character by character.
size_t mbstowcs(wchar_t* out, const char* in, size_t count);
size_t wcstombs(char* out, const wchar_t* in, size_t count);
std::wstring char2wchar(const char* text, size_t* count = nullptr);
std::string wchar2char(const wchar_t* text, size_t* count = nullptr);

char* strlwr(char* text);
std::string& strlwr(std::string& text);
int strcasecmp(const char* a, const char* b);

// Looks the whole text up, ignoring case, among the words of each entry of
// `table`. On a match stores the entry's value and returns 0; else -1 and
// `value` is left alone.
int get_maped_token(int& value, const char* text, const token_map<int>* table);

}  // namespace TAVO_VEXLELOG
