// Path and file helpers of sutils.h.
#include "sutils.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace sp {

namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }

bool stat_path(const char* path, struct stat* st) { return path && ::stat(path, st) == 0; }

}  // namespace

// Anything that exists and is not a directory counts, a device or socket too. stat follows
// symbolic links, so a link is judged by its target and a dangling one does not exist.
bool is_file_exist(const char* path) {
    struct stat st;
    return stat_path(path, &st) && !S_ISDIR(st.st_mode);
}

bool is_dir_exist(const char* path) {
    struct stat st;
    return stat_path(path, &st) && S_ISDIR(st.st_mode);
}

// Appends one prefix of the path per level, shortest first, so that the levels can be created in
// order: "a/b/c" gives "a", "a/b", "a/b/c". A leading separator gives an empty first level:
// "/tmp/x" gives "", "/tmp", "/tmp/x". Returns -1 for a null or empty path.
int path_to_dir_tree(const char* path, std::vector<std::string>& out) {
    if (!path || !*path) return -1;
    const size_t n = std::strlen(path);
    size_t i = 0;
    // Starts behind a leading double backslash or a drive prefix such as "C:\", so their own
    // separators open no level.
    if (n > 2) {
        if (path[0] == '\\' && path[1] == '\\')
            i = 2;
        else if (path[1] == ':')
            i = 3;
    }
    const size_t max_len = SP_MAX_PATH - 1;
    for (;; ++i) {
        if (i >= n) {
            out.emplace_back(path, std::min(n, max_len));
            break;
        }
        if (is_sep(path[i])) {
            out.emplace_back(path, std::min(i, max_len));
            // With a trailing separator the full path has just been added; going on would add it
            // again, separator included.
            if (i == n - 1) break;
        }
    }
    return 0;
}

namespace detail {

// Returns 0, -1 when several levels are needed but `recursive` is off, or the errno of the first
// mkdir that fails. Levels made before a failure stay.
int create_levels(const std::vector<std::string>& levels, bool recursive) {
    if (!recursive && levels.size() > 1) return -1;
    for (const std::string& level : levels) {
        // Skips the empty level that an absolute path begins with.
        if (level.empty() || is_dir_exist(level.c_str())) continue;
        // Another process may create the level between the check and mkdir, so EEXIST is accepted
        // as long as the name is a directory and not a file.
        if (::mkdir(level.c_str(), 0755) != 0 && !(errno == EEXIST && is_dir_exist(level.c_str())))
            return errno;
    }
    return 0;
}

// Rewrites the path in place: both kinds of separator become `sep` and runs shrink to one, so
// "/a//b\c" with '/' becomes "/a/b/c". Marking a directory can add one character, for which the
// caller's buffer needs room. The returned length leaves out a skipped leading double backslash.
int collapse_separators(char* path, char sep, bool mark_directories) {
    if (!path) return 0;
    char* p = path;
    if (p[0] == '\\' && p[1] == '\\') p += 2;

    char buf[SP_MAX_PATH + 1];
    size_t j = 0;
    for (size_t i = 0; p[i] != '\0' && j < SP_MAX_PATH - 1; ++i) {
        char c = p[i];
        if (is_sep(c)) {
            c = sep;
            // A run of separators collapses, except a leading pair.
            if (j > 1 && buf[j - 1] == sep) continue;
        }
        buf[j++] = c;
    }
    buf[j] = '\0';

    if (mark_directories && j > 0 && buf[j - 1] != sep && j + 1 < SP_MAX_PATH - 1) {
        // The directory test needs the whole path, so the skipped leading backslashes are put back
        // in front.
        std::string full(path, p - path);
        full += buf;
        if (is_dir_exist(full.c_str())) {
            buf[j++] = sep;
            buf[j] = '\0';
        }
    }
    std::memcpy(p, buf, j + 1);
    return static_cast<int>(j);
}

// Returns 0, an errno when `dir` cannot be opened, EINVAL for a null `dir`, or -1 when an entry
// cannot be examined. Entries found before a failure stay in `out`.
int list_entries(const char* dir, std::vector<std::string>& out, const char* filter,
                 bool recursive, bool include_dirs, const file_filter& proc) {
    DIR* d = dir ? ::opendir(dir) : nullptr;
    if (!d) return dir ? errno : EINVAL;
    int rc = 0;
    while (const struct dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // The filter sees the bare name and runs before the type is known, so a directory that
        // does not match is not entered either.
        if (filter && !match_string(filter, e->d_name)) continue;
        char path[SP_MAX_PATH];
        std::snprintf(path, sizeof path, "%s/%s", dir, e->d_name);
        // Also ends a directory's path with '/'; the double separator this gives one level down is
        // collapsed there.
        normalize_path(path, '/');
        struct stat st;
        if (::stat(path, &st) != 0) {
            rc = -1;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            if (include_dirs && proc(path)) out.push_back(path);
            if (recursive) {
                rc = list_entries(path, out, filter, recursive, include_dirs, proc);
                if (rc != 0) break;
            }
        } else if (proc(path)) {
            out.push_back(path);
        }
    }
    ::closedir(d);
    return rc;
}

}  // namespace detail

// Returns 0 on success, -1 for a refused request or an empty path, else the errno from mkdir.
int create_directory(const char* dir, bool fail_if_exist, bool recursive) {
    if (is_dir_exist(dir)) return fail_if_exist ? -1 : 0;
    std::vector<std::string> levels;
    const int rc = path_to_dir_tree(dir, levels);
    if (rc != 0) return rc;
    return detail::create_levels(levels, recursive);
}

int normalize_path(char* path, char sep) { return detail::collapse_separators(path, sep, true); }

// Joins in place; `path` must be a buffer of SP_MAX_PATH bytes. It is written only at the very
// end, so a null result leaves it as it was.
char* cat_path(char* path, const char* more, char sep) {
    if (!path) return nullptr;
    if (!more) return path;
    if (std::strlen(path) + std::strlen(more) > SP_MAX_PATH) return nullptr;

    char head[SP_MAX_PATH + 1];
    char tail[SP_MAX_PATH + 1];
    strsncpy(head, path, sizeof head);
    strsncpy(tail, more, sizeof tail);
    normalize_path(head, sep);
    normalize_path(tail, sep);

    std::string joined;
    if (head[0] == '\0') {
        joined = tail;
    } else {
        joined = head;
        if (joined.back() != sep) joined += (sep == '/') ? '/' : '\\';
        // One separator stands at the joint: "/a/" and "/b" give "/a/b".
        joined += (tail[0] == sep) ? tail + 1 : tail;
    }
    if (joined.size() + 1 > static_cast<size_t>(SP_MAX_PATH)) return nullptr;
    std::memcpy(path, joined.c_str(), joined.size() + 1);
    return path;
}

// An empty result stands for a join that failed or did not fit.
std::string cat_path(const std::string& path, const std::string& more, char sep) {
    if (path.size() >= static_cast<size_t>(SP_MAX_PATH)) return std::string();
    char buf[SP_MAX_PATH];
    strsncpy(buf, path.c_str(), sizeof buf);
    return cat_path(buf, more.c_str(), sep) ? std::string(buf) : std::string();
}

char* get_bin_pathname(char* buffer, void* /*handle*/) {
    if (!buffer) return buffer;
    // readlink writes no terminator, hence the byte held back for it. `buffer` must hold
    // SP_MAX_PATH bytes.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, SP_MAX_PATH - 1);
    if (n <= 0) {
        buffer[0] = '\0';
        std::fprintf(stderr, "sp::get_bin_pathname | readlink failed, ret = %d, errno = %d.\n",
                     static_cast<int>(n), errno);
        return buffer;
    }
    buffer[n] = '\0';
    return buffer;
}

// Keeps everything up to and including the last separator: "/opt/app/run" gives "/opt/app/", a
// bare name gives "". The buffer is emptied before `full_name` is read, so the two must not be the
// same memory.
char* pathname_to_path(char* buffer, const char* full_name, char sep) {
    if (!buffer) return buffer;
    buffer[0] = '\0';
    if (!full_name) return buffer;
    const char* last = nullptr;
    for (const char* c = full_name; *c; ++c)
        if (is_sep(*c)) last = c;
    if (!last) return buffer;
    const size_t len = std::min<size_t>(last - full_name + 1, SP_MAX_PATH - 1);
    std::memcpy(buffer, full_name, len);
    buffer[len] = '\0';
    normalize_path(buffer, sep);
    return buffer;
}

char* get_bin_path(char* buffer, void* handle) {
    if (!buffer) return buffer;
    char exe[SP_MAX_PATH];
    get_bin_pathname(exe, handle);
    return pathname_to_path(buffer, exe, '/');
}

std::string get_bin_path(void* handle) {
    char buf[SP_MAX_PATH];
    return get_bin_path(buf, handle);
}

// Both times are zeroed first, so they are defined on failure too. A null path gives 0 with zero
// times, a failed stat -1.
int get_file_time(const char* path, time_t* create_time, time_t* modify_time) {
    if (create_time) *create_time = 0;
    if (modify_time) *modify_time = 0;
    if (!path) return 0;
    struct stat st;
    if (::stat(path, &st) != 0) return -1;
    if (create_time) *create_time = st.st_ctime;
    if (modify_time) *modify_time = st.st_mtime;
    return 0;
}

// 0 stands for a file that cannot be examined.
time_t get_file_mtime(const char* path) {
    time_t ctime_, mtime_;
    return get_file_time(path, &ctime_, &mtime_) == 0 ? mtime_ : 0;
}

// Lists no directories, only what is found in them when `recursive` is set.
int get_file_list(const char* dir, std::vector<std::string>& out, const char* filter,
                  bool recursive, const file_filter& proc) {
    return detail::list_entries(dir, out, filter, recursive, false, proc);
}

}  // namespace sp
