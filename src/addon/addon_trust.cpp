/*
 * Judges a path by its owner and write bits, stopping at the first failure, and a library name by
 * its text alone.
 */
#include "addon_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool addonPathTrusted(const std::string& path, std::string* why) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (why) *why = path + ": " + std::strerror(errno);
        return false;
    }
    if (st.st_uid != 0 && st.st_uid != ::geteuid()) {
        if (why) *why = path + " belongs to another user";
        return false;
    }
    // Mode 0757 leaves the bit 0002 and is refused; 0755 leaves none. A null why just drops the
    // reason.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        if (why) *why = path + " is writable by others";
        return false;
    }
    return true;
}

bool addonPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}
