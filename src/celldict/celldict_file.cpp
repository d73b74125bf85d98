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

int StageDictionaryFile(const std::string& path, const std::string& bytes, sp::StagedFile& staged,
                        std::string* error) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
        return fail(kOpenFailure, EINVAL, "not a file path " + path, error);
    }
    const std::string folder = path.substr(0, slash);
    const int folderErr = sp::create_directory(folder.c_str());
    if (folderErr != 0) return fail(kOpenFailure, folderErr > 0 ? folderErr : ENOTDIR, "cannot create " + folder, error);

    // The commit replaces a link itself, so the new file lands in the folder;
    // it is the user's own file then, whatever the link pointed at.
    sp::AtomicWriteOptions options;
    options.follow_link = false;
    if (!IsRegularFile(path)) options.mode = 0600;
    return staged.write(path, bytes, options, error) == 0 ? 0 : kWriteFailure;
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
