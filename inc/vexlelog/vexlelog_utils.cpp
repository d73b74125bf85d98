/*
 * Gives the logging library one set of helpers, most of them thin layers over the C library,
 * system calls or the sp functions. What is added here is mainly fixed limits, fallbacks and
 * handling of null or empty input. Some helpers build on others: the name without extension starts
 * from the last component, folder creation from the list of path levels, and the token look-up
 * from splitting and lower-casing. Results go to the caller's buffers or to returned strings, and
 * nothing is kept between calls.
 */
#include "vexlelog_utils.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <strings.h>

#include "sutils.h"

namespace TAVO_VEXLELOG {

// `buf` must hold TIME_BUF_LEN bytes, since that size is assumed and not passed in. The file-name
// form returns early, without milliseconds.
char* cur_time(char* buf, bool no_path_char, bool sht_fmt, time_t, unsigned) {
    struct timeval tv;
    ::gettimeofday(&tv, nullptr);
    const time_t now = tv.tv_sec;
    struct tm local;
    ::localtime_r(&now, &local);
    if (no_path_char) {
        std::strftime(buf, TIME_BUF_LEN, "%Y-%m-%d_%H-%M-%S", &local);
        return buf;
    }
    const size_t n = std::strftime(buf, TIME_BUF_LEN, sht_fmt ? "%H:%M:%S" : "%y/%m/%d-%H:%M:%S",
                                   &local);
    // Appends at the end of the text strftime wrote, within the room left. Microseconds are cut,
    // not rounded: 45678 gives " 045".
    std::snprintf(buf + n, TIME_BUF_LEN - n, " %03d", static_cast<int>(tv.tv_usec / 1000));
    return buf;
}

int getpid() { return ::getpid(); }

unsigned long thr_self() { return static_cast<unsigned long>(::syscall(SYS_gettid)); }

std::string mod_path_name(void*) { return std::string(); }
std::string mod_version(const char*) { return std::string(); }

// An empty folder is a valid result: VexleLog_Singleton::open then joins a relative log name onto
// empty text.
char* get_bin_path(char* buf, void*) {
    if (buf) buf[0] = '\0';
    return buf;
}

// Counts up until 2^bits reaches n: 5 gives 3, and so does 8. The 64-bit constant lets the shift
// go past bit 31, so 0xFFFFFFFF gives 32.
unsigned ln2(unsigned n) {
    unsigned bits = 0;
    while (bits < 32 && (1ULL << bits) < n) ++bits;
    return bits;
}

int normalize_path(char* path, char sep) {
    return sp::detail::collapse_separators(path, sep, false);
}

char* cat_path(char* path, const char* more, char sep) { return sp::cat_path(path, more, sep); }

// A colon at any position counts as absolute, so "c:/logs" passes but so does "a:b". A single
// leading "\" does not count, while two do.
bool is_abs_path(const char* path) {
    if (!path) return false;
    return path[0] == '/' || (path[0] == '\\' && path[1] == '\\') || std::strchr(path, ':');
}

namespace {

// The result points into `path` and lives as long as it does. A path ending in a separator gives
// "".
const char* last_component(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

}  // namespace

char* pathname_to_path(char* out, const char* path, char sep) {
    return sp::pathname_to_path(out, path, sep);
}

char* pathname_to_name(char* out, const char* path, char) {
    if (!out) return out;
    sp::strsncpy(out, path ? last_component(path) : "", MAX_PATH_LEN);
    return out;
}

char* pathname_to_noextname(char* out, const char* path, char sep) {
    pathname_to_name(out, path, sep);
    if (out) {
        // The folder is already gone, so a dot in a folder name cannot be taken for the extension.
        // The last dot counts: "a.b.log" gives "a.b", and ".log" gives "".
        if (char* dot = std::strrchr(out, '.')) *dot = '\0';
    }
    return out;
}

time_t file_mtime(const char* path) { return sp::get_file_mtime(path); }

std::string file_mtime_str(const char* path, const char* format) {
    struct stat st;
    if (!path || ::stat(path, &st) != 0) return std::string();
    struct tm local;
    ::localtime_r(&st.st_mtime, &local);
    char buf[TIME_BUF_LEN];
    std::strftime(buf, sizeof buf, format ? format : "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

int split_str(const char* text, std::vector<std::string>& out, const char* separators, bool trim,
              bool ignore_blank, bool supp_quote) {
    sp::detail::split_options o;
    o.trim = trim;
    o.ignore_blank = ignore_blank;
    o.supp_quote = supp_quote;
    o.max_field = MAX_SPLIT_PIECE;
    return sp::detail::split_fields(text, out, separators, o);
}

int trim_str(char* text, char c) { return sp::trim_str(text, c, false); }
int trim_str(std::string& text, char c) { return sp::trim_str(text, c, false); }

bool is_dir_exist(const char* path) { return sp::is_dir_exist(path); }

bool match_string(const char* pattern, const char* text) {
    return sp::match_string(pattern, text);
}

int find_files(const char* folder, const char* pattern, std::vector<std::string>& out,
               bool recursive) {
    return sp::detail::list_entries(folder, out, pattern, recursive, true,
                                    sp::ff_proc_default());
}

int path_to_dir_tree(const char* path, std::vector<std::string>& out) {
    // Collected apart first, so that empty levels can be dropped while `out` keeps what it already
    // held.
    std::vector<std::string> all;
    const int rc = sp::path_to_dir_tree(path, all);
    for (std::string& level : all)
        if (!level.empty()) out.push_back(std::move(level));
    return rc;
}

int create_directory(const char* folder, bool fail_if_exist, bool recursive) {
    // An existing folder is settled here, before any level is worked out; it is a success unless
    // the caller asked otherwise.
    if (is_dir_exist(folder)) return fail_if_exist ? -1 : 0;
    std::vector<std::string> levels;
    const int rc = path_to_dir_tree(folder, levels);
    if (rc != 0) return rc;
    return sp::detail::create_levels(levels, recursive);
}

size_t mbstowcs(wchar_t* out, const char* in, size_t count) {
    const size_t n = std::mbstowcs(out, in, count);
    if (n != static_cast<size_t>(-1)) return n;
    // The locale rejected the text, so it is converted again from its start, overwriting what the
    // first try left. With a null `out` the loop just counts and `count` is ignored.
    size_t i = 0;
    for (; in[i] && (!out || i < count); ++i)
        if (out) out[i] = static_cast<wchar_t>(static_cast<unsigned char>(in[i]));
    // The terminator is written when there is room; the returned length never includes it.
    if (out && i < count) out[i] = L'\0';
    return i;
}

size_t wcstombs(char* out, const wchar_t* in, size_t count) {
    const size_t n = std::wcstombs(out, in, count);
    if (n != static_cast<size_t>(-1)) return n;
    size_t i = 0;
    // Narrowing keeps the low byte of each character: 0x4E2D becomes 0x2D, a "-".
    for (; in[i] && (!out || i < count); ++i)
        if (out) out[i] = static_cast<char>(in[i]);
    if (out && i < count) out[i] = '\0';
    return i;
}

std::wstring char2wchar(const char* text, size_t* count) {
    std::wstring result;
    if (text && *text) {
        // One wide character per byte is the most a text can need, plus the terminator.
        std::vector<wchar_t> buf(std::strlen(text) + 1);
        const size_t n = mbstowcs(buf.data(), text, buf.size());
        result.assign(buf.data(), n < buf.size() ? n : buf.size() - 1);
    }
    if (count) *count = result.size();
    return result;
}

std::string wchar2char(const wchar_t* text, size_t* count) {
    std::string result;
    if (text && *text) {
        // MB_LEN_MAX is the most bytes one character takes in any supported locale.
        std::vector<char> buf(std::wcslen(text) * MB_LEN_MAX + 1);
        const size_t n = wcstombs(buf.data(), text, buf.size());
        result.assign(buf.data(), n < buf.size() ? n : buf.size() - 1);
    }
    if (count) *count = result.size();
    return result;
}

// Changes ASCII letters alone, whatever the locale, so the bytes of UTF-8 characters beyond ASCII
// stay intact. Null is returned as it came.
char* strlwr(char* text) {
    for (char* c = text; c && *c; ++c)
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    return text;
}

std::string& strlwr(std::string& text) {
    strlwr(&text[0]);
    return text;
}

int strcasecmp(const char* a, const char* b) { return ::strcasecmp(a, b); }

// An entry with a null mapstr_ must end the table. An entry "warn,warning" matches "WARN", but "
// warn" fails because `text` itself is not trimmed. When two entries share a word, the earlier one
// wins.
int get_maped_token(int& value, const char* text, const token_map<int>* table) {
    if (!text || !table) return -1;
    std::string wanted = text;
    strlwr(wanted);
    for (const token_map<int>* entry = table; entry->mapstr_; ++entry) {
        std::vector<std::string> words;
        split_str(entry->mapstr_, words, ",;", true, true, false);
        for (std::string& word : words) {
            if (strlwr(word) == wanted) {
                value = entry->token_;
                return 0;
            }
        }
    }
    return -1;
}

}  // namespace TAVO_VEXLELOG
