/*
 * Sets up the engine's resource folder and keeps the wanted five-stroke schema at the top of its
 * list. prepare runs its steps in order and stops at the first failure. settleWubiStyle either
 * edits an existing list, through changeWubiStyle and putStyleFirst, or writes a new one. Files
 * are read whole, changed in memory and written back with sp::write_file_atomic; results are error
 * codes, with 0 for success.
 */
#include "engine_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "atomic_file.h"
#include "sutils.h"

namespace engine_folder {
namespace {

// Returns `err` unchanged, so a caller can describe a failure and return it in one statement.
// `error` may be null.
int fail(int err, const std::string& what, std::string* error) {
    if (error) *error = what + ": " + std::strerror(err);
    return err;
}

// Reads the whole file; ENOENT when it does not exist.
int readWhole(const std::string& path, std::string& bytes) {
    struct stat st;
    // stat supplies a precise errno, which lets callers tell a missing file from other failures; a
    // stream that fails to open afterwards is reported as EACCES whatever the cause.
    if (::stat(path.c_str(), &st) != 0) return errno;
    std::ifstream in(path, std::ios::binary);
    if (!in) return EACCES;
    std::ostringstream out;
    out << in.rdbuf();
    // Only the input stream is checked: inserting an empty file sets the fail state on `out`, yet
    // it must count as a successful read of no bytes.
    if (in.bad()) return EIO;
    bytes = out.str();
    return 0;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    // Every line gets a newline, so a text that ended without one gains it: "a\nb" comes back as
    // "a\nb\n".
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int copyFiveStrokeFiles(const std::string& source, const std::string& resDir, std::string* error) {
    DIR* dir = ::opendir(source.c_str());
    if (!dir) return 0;  // nothing shipped: the engine uses its own defaults
    int rc = 0;
    while (struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string from = source + "/" + name;
        // Subfolders are skipped, not descended into.
        if (!isRegularFile(from)) continue;
        std::string bytes;
        rc = readWhole(from, bytes);
        if (rc != 0) {
            fail(rc, "read " + from, error);
            break;
        }
        std::string why;
        // A file of the same name in `resDir` is replaced on every run, so local edits to it do
        // not last.
        rc = sp::write_file_atomic(resDir + "/" + name, bytes, &why);
        if (rc != 0) {
            if (error) *error = why;
            // Leaves the loop instead of returning, so that the directory is still closed. Files
            // copied before the failure stay in place.
            break;
        }
    }
    ::closedir(dir);
    return rc;
}

int ensureLine(const std::string& path, const std::string& line, std::string* error) {
    std::string text;
    const int rc = readWhole(path, text);
    // A missing file is no failure here: the text stays empty and the file is created with this
    // one line.
    if (rc != 0 && rc != ENOENT) return fail(rc, "read " + path, error);
    for (const std::string& existing : splitLines(text)) {
        // Only an exact match of the whole line counts; "/a/res2" does not stand in for "/a/res".
        if (existing == line) return 0;
    }
    // Without this an unfinished last line "x" would merge with the new one into "x/a/res".
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += line + "\n";
    std::string why;
    const int wrc = sp::write_file_atomic(path, text, &why);
    if (wrc != 0 && error) *error = why;
    return wrc;
}

}  // namespace

int prepare(const std::string& resDir, const std::string& fiveStrokeSource, std::string* error) {
    int rc = sp::create_directory(resDir.c_str(), false, true);
    if (rc != 0) return fail(rc, "create " + resDir, error);
    rc = copyFiveStrokeFiles(fiveStrokeSource, resDir, error);
    // copyFiveStrokeFiles has already filled `error`, so the code is passed on as it is.
    if (rc != 0) return rc;
    return ensureLine(resDir + "/zor.cfg", resDir, error);
}

bool putStyleFirst(std::vector<std::string>& lines, FiveStrokeStyle style) {
    const char* wanted = nullptr;
    const char* other = nullptr;
    if (style == FiveStrokeStyle::MixedWithPinyin) {
        wanted = "wubi_pinyin";
        other = "wubi86";
    } else if (style == FiveStrokeStyle::PureFiveStroke) {
        wanted = "wubi86";
        other = "wubi_pinyin";
    } else {
        return false;
    }
    // Whole lines trade places and those between stay put. For MixedWithPinyin, the entries
    // wubi86, other, wubi_pinyin become wubi_pinyin, other, wubi86. Neither name contains the
    // other, so the two searches cannot be confused.
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool hasWanted = lines[i].find(wanted) != std::string::npos;
        const bool hasOther = lines[i].find(other) != std::string::npos;
        if (!hasWanted && !hasOther) continue;
        if (hasWanted) return false;  // already first
        for (size_t j = i + 1; j < lines.size(); ++j) {
            if (lines[j].find(wanted) != std::string::npos) {
                std::swap(lines[i], lines[j]);
                return true;
            }
        }
        return false;  // the wanted schema is not listed at all
    }
    return false;
}

int changeWubiStyle(const std::string& path, FiveStrokeStyle style) {
    std::string text;
    const int rc = readWhole(path, text);
    if (rc == ENOENT) return 0;
    if (rc != 0) return rc;
    std::vector<std::string> lines = splitLines(text);
    // An unchanged list is not written back, which also leaves its final newline as it was.
    if (!putStyleFirst(lines, style)) return 0;
    return sp::write_file_atomic(path, joinLines(lines));
}

int settleWubiStyle(const std::string& resDir, FiveStrokeStyle style) {
    const std::string folder = resDir + "/build";
    const std::string path = folder + "/default.yaml";
    if (isRegularFile(path)) return changeWubiStyle(path, style);
    const int rc = sp::create_directory(folder.c_str(), false, true);
    if (rc != 0) return rc;
    // Any value other than MixedWithPinyin puts wubi86 first in a new list, even one that
    // putStyleFirst would ignore.
    const bool mixed = style == FiveStrokeStyle::MixedWithPinyin;
    const char* first = mixed ? "wubi_pinyin" : "wubi86";
    const char* second = mixed ? "wubi86" : "wubi_pinyin";
    // Each schema sits on a line of its own, which putStyleFirst needs in order to swap them
    // later.
    return sp::write_file_atomic(path, std::string("schema_list:\n  - schema: ") + first +
                                           "\n  - schema: " + second + "\n");
}

}  // namespace engine_folder
