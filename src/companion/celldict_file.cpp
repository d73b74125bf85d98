#include "celldict_file.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "atomic_file.h"
#include "sutils.h"

namespace celldict {

namespace {

const int kOpenFailure = -4;
const int kWriteFailure = -3;

int fail(int code, int err, const std::string& what, std::string* error) {
    if (error) *error = what + ": " + std::strerror(err);
    return code;
}

}  // namespace

int WriteDictionaryFile(const std::string& path, const std::string& bytes, std::string* error) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
        return fail(kOpenFailure, EINVAL, "not a file path " + path, error);
    }
    const std::string folder = path.substr(0, slash);
    const int folderErr = sp::create_directory(folder.c_str());
    if (folderErr != 0) return fail(kOpenFailure, folderErr > 0 ? folderErr : ENOTDIR, "cannot create " + folder, error);

    // The atomic write replaces a link's target; here the link itself goes,
    // so the new file lands in the folder. Only the user's own programs can
    // put a link there, so nothing swaps one in between.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::unlink(path.c_str()) != 0) {
        return fail(kWriteFailure, errno, "cannot remove the link " + path, error);
    }
    const int err = sp::write_file_atomic(path, bytes, error);
    return err == 0 ? 0 : kWriteFailure;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace celldict
