#include "tools.h"

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Looked up once: the entry does not change while the process runs, and the
// reentrant look-up keeps other threads' getpwuid results intact.
struct UserDir {
    bool found = false;
    std::string dir;
    UserDir() {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
        struct passwd entry;
        struct passwd* result = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &result) == 0 && result &&
            result->pw_dir) {
            found = true;
            dir = result->pw_dir;
        }
    }
};

}  // namespace

const char* CTools::get_current_user_dir() {
    static const UserDir user;
    return user.found ? user.dir.c_str() : nullptr;
}
