/*
 * Gives tests a private file tree, environment and set of root exemptions, each taken in a
 * constructor and given back in the destructor. Environment variables belong to the whole process
 * and capabilities to the calling thread, so overlapping guards must end in reverse order for the
 * old values to return. The free functions prepare and inspect fixture files.
 */
#include "temp_home.h"

#include <fcntl.h>
#include <ftw.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wenlora {
namespace testing {

namespace {
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    // Zero keeps nftw walking, so one entry that cannot be removed does not stop the rest.
    return 0;
}
std::string tmpRoot() {
    const char* t = ::getenv("TMPDIR");
    return (t && *t) ? t : "/tmp";
}
}  // namespace

TempDir::TempDir(const std::string& tag) {
    std::string templ = tmpRoot() + "/" + tag + ".XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed for " + templ);
    path_ = buf.data();
}

TempDir::~TempDir() {
    // FTW_DEPTH visits contents before their folder, since remove only deletes empty folders;
    // FTW_PHYS leaves the targets of symbolic links alone.
    if (!path_.empty()) ::nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string* value) : name_(name) {
    if (const char* old = ::getenv(name.c_str())) {
        // Tells a variable that was set but empty from one that was unset.
        hadOld_ = true;
        old_ = old;
    }
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (hadOld_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

// Members are destroyed in reverse order, so the variables are restored before the folders they
// name are deleted.
TempHome::TempHome()
    : home_("wenlora-home"),
      prefix_("wenlora-prefix"),
      homeEnv_("HOME", home_.path()),
      xdgEnv_("XDG_CONFIG_HOME", home_.path() + "/.config"),
      prefixEnv_("WENLORA_PREFIX", prefix_.path()) {}

namespace {

// The bits of capabilities 0 to 31 that let root past permission bits.
const unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Version 3 fills two 32-bit words per set, hence the array of two; pid 0 means the calling
// thread.
bool capabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setEffective(unsigned effective) {
    __user_cap_data_struct data[2];
    if (!capabilities(data)) return false;
    // The permitted set stays as read, which lets the destructor raise the dropped bits again.
    data[0].effective = effective;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

ScopedPermissionChecks::ScopedPermissionChecks() {
    __user_cap_data_struct data[2];
    if (!capabilities(data)) return;
    effective_ = data[0].effective;
    if ((effective_ & kOverrides) == 0) {
        ok_ = true;
        return;
    }
    ok_ = changed_ = setEffective(effective_ & ~kOverrides);
}

ScopedPermissionChecks::~ScopedPermissionChecks() {
    if (changed_) setEffective(effective_);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// A file that cannot be opened yields an empty string, just like an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool makeUnwritable(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    return makeDirs(path);
}

bool makeDirs(const std::string& path) {
    std::string cur;
    std::stringstream ss(path);
    std::string part;
    if (!path.empty() && path[0] == '/') cur = "/";
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        // For "/a//b" the folders tried are "/a/" and "/a/b/".
        cur += part + "/";
        if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool touchLater(const std::string& path) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct timespec times[2] = {now, now};
    times[0].tv_sec += 1;
    times[1].tv_sec += 1;
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace testing
}  // namespace wenlora
