// Test helpers: a temporary folder that removes itself, and a temporary HOME
// (plus XDG_CONFIG_HOME and optionally WENLORA_PREFIX) that is restored when
// the helper goes out of scope. Tests use these so nothing they do reaches the
// real home folder or the real installation.
#pragma once

#include <string>
#include <vector>

namespace wenlora {
namespace testing {

class TempDir {
public:
    explicit TempDir(const std::string& tag = "wenlora-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + rel
    std::string file(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::string* value);  // null unsets
    ScopedEnv(const std::string& name, const std::string& value) : ScopedEnv(name, &value) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool hadOld_ = false;
    std::string old_;
};

// A fresh HOME with XDG_CONFIG_HOME below it, and a fresh install prefix.
class TempHome {
public:
    TempHome();
    const std::string& home() const { return home_.path(); }
    const std::string& prefix() const { return prefix_.path(); }

private:
    TempDir home_;
    TempDir prefix_;
    ScopedEnv homeEnv_;
    ScopedEnv xdgEnv_;
    ScopedEnv prefixEnv_;
};

// While it lives, permission bits bind the calling thread even when it runs
// as root, which otherwise ignores them (the tests run as root in CI): a
// file of mode 000 cannot be read, a folder of mode 0555 takes no new file.
// The root's exemptions come back with the object's end. Without them to
// begin with (an ordinary user) it changes nothing.
class ScopedPermissionChecks {
public:
    ScopedPermissionChecks();
    ~ScopedPermissionChecks();
    ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
    ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool changed_ = false;
    unsigned effective_ = 0;
};

// Helpers for small file fixtures.
bool writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
bool makeDirs(const std::string& path);
// Puts a folder where the file `path` is (the file is removed first): no
// writer can then replace it, root included, which ignores permission bits.
bool makeUnwritable(const std::string& path);
// Moves the file's modification time one second past now. Two writers in one
// test can land within one tick of the file system's clock, which readers
// that cache by size and time (QSettings) take for "unchanged"; real writers
// are never that close.
bool touchLater(const std::string& path);

}  // namespace testing
}  // namespace wenlora
