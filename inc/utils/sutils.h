// String and path helpers shared by every deliverable.
//
// Texts are byte strings (UTF-8 or GBK). Functions with a double-byte switch
// treat a byte with the high bit set plus the byte after it as one two-byte
// GBK character, so a trail byte that happens to equal a separator or the
// trim character is never cut off.
//
// Path functions work on caller buffers of SP_MAX_PATH bytes (terminator
// included) and accept both "/" and "\" as separators.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace sp {

// Size of every path buffer these helpers fill, terminator included.
constexpr int SP_MAX_PATH = 260;
// Longest field split_str keeps; longer fields are cut.
constexpr int SP_MAX_FIELD = 399;

// The default file filter of get_file_list: accepts every path.
struct ff_proc_default {
    bool operator()(const char*) const { return true; }
};
using file_filter = std::function<bool(const char*)>;

// A GBK two-byte character starts here: at least two bytes remain and the
// first has its high bit set.
bool is_quanjiao(const char* text);
bool is_quote(char c);

// Copies at most count - 1 bytes and terminates. A null src gives "".
char* strsncpy(char* dst, const char* src, size_t count);
const char* strchr(const char* s, int c);
int strcmp(const char* a, const char* b);

// Removes the leading and trailing runs of control characters (below 0x20)
// and copies of trim_char. In double-byte mode the ideographic space A1 A1
// is trimmed as well and every other two-byte character is content.
// Returns the new length; a null text gives 0.
int trim_str(char* text, char trim_char = ' ', bool double_byte = false);
int trim_str(std::string& text, char trim_char = ' ', bool double_byte = false);
// Trims with each character of the set in turn (null means " "); returns the
// last length.
int trim_str(std::string& text, const char* trim_set, bool double_byte = false);

// Splits text at any byte of `separators` and appends the fields to `out`.
//   trim          trim spaces and control characters from each field
//   ignore_blank  drop empty fields (implies trimming)
//   supp_quote    a ' or " opens a run, closed by the same quote, inside
//                 which separators do not split; quotes stay in the field
//   trim_quote    with supp_quote: a field that begins with a quote loses it,
//                 and its last byte when that is the same quote
//   supp_quanjiao two-byte characters never separate
// Fields are cut to SP_MAX_FIELD bytes. Returns 0.
int split_str(const char* text, std::vector<std::string>& out, const char* separators,
              bool trim = true, bool ignore_blank = false, bool supp_quote = false,
              bool trim_quote = false, bool supp_quanjiao = false);
int split_str(const std::string& text, std::vector<std::string>& out, const char* separators,
              bool trim = true, bool ignore_blank = false, bool supp_quote = false,
              bool trim_quote = false, bool supp_quanjiao = false);

// Every occurrence of `search` replaced, scanning on after each inserted
// replacement; with trim the result loses surrounding spaces and control
// characters.
std::string str_replace(const std::string& text, const std::string& search,
                        const std::string& replacement, bool trim = false);

bool is_file_exist(const char* path);
bool is_dir_exist(const char* path);
inline bool is_file_exist(const std::string& path) { return is_file_exist(path.c_str()); }
inline bool is_dir_exist(const std::string& path) { return is_dir_exist(path.c_str()); }

// The chain of prefixes of a path: "/a/b" gives "", "/a" and "/a/b"; a final
// separator adds no entry; "\\\\" or "X:" prefixes are skipped. -1 for a null
// or empty path, else 0.
int path_to_dir_tree(const char* path, std::vector<std::string>& out);

// Creates `dir`. An existing directory gives 0, or -1 with fail_if_exist.
// Without `recursive` only a one-component relative path can be created
// (-1 otherwise). Missing levels are created with mode 0755; the first
// failure returns its errno.
int create_directory(const char* dir, bool fail_if_exist = false, bool recursive = true);

// Turns "/" and "\" into `sep` and collapses runs of separators (a leading
// "\\\\" stays); an existing directory gets a final separator. Paths of up
// to SP_MAX_PATH - 2 bytes. Returns the length without a kept prefix.
int normalize_path(char* path, char sep = '/');

// Joins `more` to `path` in place with one separator between. Returns null
// (path unchanged) when the result would not fit SP_MAX_PATH bytes.
char* cat_path(char* path, const char* more, char sep = '/');
// The same on copies; "" when the join does not fit.
std::string cat_path(const std::string& path, const std::string& more, char sep = '/');

// The running program's executable ("/proc/self/exe"); "" on failure.
char* get_bin_pathname(char* buffer, void* handle = nullptr);
// The directory part of `full_name`, normalised, ending in `sep`; "" when
// there is none.
char* pathname_to_path(char* buffer, const char* full_name, char sep = '/');
// The running program's directory with a final "/".
char* get_bin_path(char* buffer, void* handle = nullptr);
std::string get_bin_path(void* handle = nullptr);

// Modification time and status-change time (as creation time) in seconds.
// A null path gives 0; a path that cannot be examined gives -1.
int get_file_time(const char* path, time_t* create_time, time_t* modify_time);
// Modification time in seconds; 0 when the path is null or missing.
time_t get_file_mtime(const char* path);
inline time_t get_file_mtime(const std::string& path) { return get_file_mtime(path.c_str()); }

// Wildcard test, case-sensitive: "?" is any one byte; "*" jumps to the FIRST
// occurrence of the literal run after it (later ones are not tried); a final
// "*" needs at least one byte left. False when either is null.
bool match_string(const char* pattern, const char* text);
// The matcher itself; the pattern is left as it was.
bool match_string_i(char* pattern, const char* text);

// Appends the files of `dir` whose names match `filter` (null: all) and that
// `proc` accepts; with `recursive` matching sub-directories are listed too.
// Returns the errno of a folder that cannot be opened, -1 when an entry
// cannot be examined, else 0.
int get_file_list(const char* dir, std::vector<std::string>& out, const char* filter,
                  bool recursive, const file_filter& proc = ff_proc_default());

// Building blocks shared with the logging library's own helpers, which differ
// from the functions above only in these knobs.
namespace detail {
struct split_options {
    bool trim = true;
    bool ignore_blank = false;
    bool supp_quote = false;
    bool trim_quote = false;
    bool supp_quanjiao = false;
    size_t max_field = SP_MAX_FIELD;
};
int split_fields(const char* text, std::vector<std::string>& out, const char* separators,
                 const split_options& options);
// normalize_path without the final separator for existing directories.
int collapse_separators(char* path, char sep, bool mark_directories);
// Creates each non-empty level of `levels` that is missing.
int create_levels(const std::vector<std::string>& levels, bool recursive);
// Lists the entries of `dir` whose names match `filter`; directories are
// listed themselves only with `include_dirs`.
int list_entries(const char* dir, std::vector<std::string>& out, const char* filter,
                 bool recursive, bool include_dirs, const file_filter& proc);
}  // namespace detail

}  // namespace sp
