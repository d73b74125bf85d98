/*
 * Opens the service folder for one caller: construction makes sure the folder exists, then opens
 * the lock file and waits for its exclusive flock. A failing step is logged and leaves
 * rc::kStorage in the status, but the object still exists, so callers must check the status before
 * they rely on the lock. The folder's secret is read or created through the same object, which
 * keeps two lock holders from each making a different one.
 */
#include "service_context.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "crypto.h"
#include "diagnostics.h"
#include "nubi/NubiResult.h"
#include "service_folder.h"
#include "store_files.h"

namespace nubi {

ServiceContext::ServiceContext() : ServiceContext(serviceRoot()) {}

ServiceContext::ServiceContext(std::string root) : root_(std::move(root)) {
    std::string error;
    if (!ensureServiceFolder(root_, error)) {
        status_ = storageFailure(error);
        return;
    }
    std::string lockPath = path(layout::kLock);
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        status_ = storageFailure(describeErrno("cannot open", lockPath));
        return;
    }
    int rc;
    do {
        rc = ::flock(lockFd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        status_ = storageFailure(describeErrno("cannot lock", lockPath));
        ::close(lockFd_);
        // Keeps the destructor from closing the same descriptor number again, which by then could
        // belong to another file.
        lockFd_ = -1;
    }
}

ServiceContext::~ServiceContext() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the flock
}

bool ServiceContext::secret(std::string& out) {
    std::string file = path(layout::kSecret);
    std::string error;
    switch (readWholeFile(file, out, error, true)) {
    case ReadStatus::Ok:
        if (out.size() >= 32) return true;
        // A short secret is reported, not replaced: a new one would change the key of each phone
        // number and orphan the existing records.
        error = "secret too short: " + file;
        break;
    case ReadStatus::Missing:
        if (randomBytes(32, out) && writeFileAtomically(file, out, 0600, error)) return true;
        if (error.empty()) error = "random generator failed";
        break;
    case ReadStatus::Failed:
        break;
    }
    storageFailure(error);
    return false;
}

int ServiceContext::storageFailure(const std::string& detail) const {
    logNote("service storage: " + detail);
    return rc::kStorage;
}

}  // namespace nubi
