// Where every deliverable finds the product's installation and the user's
// files. One place decides these paths so that the module, the engine
// loader, the companion programs and the tests always name the same files.
//
// HOME wins over the password database: a test (or a user who moved HOME)
// then redirects every file at once, and two programs started with different
// HOME values cannot disagree about which settings file they share. The
// user's files follow XDG_CONFIG_HOME (configHome) on both sides for the
// same reason, and configDir() alone decides where they are, so every
// program finds the same folder (see there for a folder made before
// XDG_CONFIG_HOME was set).
//
// The install prefix is a build-time setting (WENLORA_INSTALL_PREFIX, from
// the CMake cache variable WENLORA_PREFIX); WENLORA_PREFIX in the environment
// overrides it so tests can run against a temporary installation.
#pragma once

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#ifndef WENLORA_INSTALL_PREFIX
#define WENLORA_INSTALL_PREFIX "/opt/apps/wenlora"
#endif

namespace wenlora {
namespace paths {

namespace detail {
inline std::string envOrEmpty(const char* name) {
    const char* v = ::getenv(name);
    return (v && *v) ? std::string(v) : std::string();
}
inline std::string withoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
inline bool isDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace detail

// The user's home folder, without a trailing slash. Empty when neither HOME
// nor the password database know it: callers must then create nothing
// (never a relative "~" folder in the current directory).
inline std::string homeDir() {
    std::string home = detail::envOrEmpty("HOME");
    if (home.empty()) {
        if (const struct passwd* pw = ::getpwuid(::getuid())) {
            if (pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
        }
    }
    return detail::withoutTrailingSlash(home);
}

// The product's install prefix, e.g. "/opt/apps/wenlora" (no trailing slash).
inline std::string installPrefix() {
    std::string p = detail::envOrEmpty("WENLORA_PREFIX");
    if (p.empty()) p = WENLORA_INSTALL_PREFIX;
    return detail::withoutTrailingSlash(p);
}

// Shared libraries of the product (the engines), "<prefix>/files/bin".
inline std::string libDir() { return installPrefix() + "/files/bin"; }
// Read-only engine resources, "<prefix>/files/res".
inline std::string resourceDir() { return installPrefix() + "/files/res"; }
// Helper programs started by the module, "<prefix>/entries/applications".
inline std::string applicationsDir() { return installPrefix() + "/entries/applications"; }

// Everything below returns an empty string when the home folder is unknown.
inline std::string underHome(const char* rel) {
    std::string home = homeDir();
    return home.empty() ? std::string() : home + rel;
}
// The user's configuration folder: XDG_CONFIG_HOME when it is set to an
// absolute path, else "$HOME/.config". The Qt programs' settings objects
// resolve the same way, so the module and the programs can only share the
// settings file if the module resolves it like this too (a relative
// XDG_CONFIG_HOME is ignored, as the XDG rules ask).
inline std::string configHome() {
    const std::string xdg = detail::envOrEmpty("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg[0] == '/') return detail::withoutTrailingSlash(xdg);
    return underHome("/.config");
}
// "<configHome>/wenlora": settings, dictionaries and other user data.
// A user who sets XDG_CONFIG_HOME after using the product still has every
// file in "$HOME/.config/wenlora": while the XDG folder holds no "wenlora"
// folder and that one exists, it stays the folder, so no program starts
// empty beside the user's data. Nothing is moved: a program of the older
// version still running goes on writing where the others read.
inline std::string configDir() {
    const std::string base = configHome();
    if (base.empty()) return std::string();
    const std::string dir = base + "/wenlora";
    const std::string earlier = underHome("/.config/wenlora");
    if (earlier != dir && !detail::isDirectory(dir) && detail::isDirectory(earlier)) return earlier;
    return dir;
}
// "<configHome>/wenlora/inputmethod.ini": the settings shared by every
// program, the module included.
inline std::string settingsFile() {
    const std::string dir = configDir();
    return dir.empty() ? std::string() : dir + "/inputmethod.ini";
}
// "~/.cache/wenlora": logs and crash dumps.
inline std::string cacheDir() { return underHome("/.cache/wenlora"); }
// "~/.cache/wenlora/dump/": crash dumps, one folder per program below it.
inline std::string dumpDir() { return underHome("/.cache/wenlora/dump/"); }

}  // namespace paths
}  // namespace wenlora
