/*
 * Loads and saves the dictation service's address and credentials as one INI section. Both
 * directions walk the same field table, so a key is read and written under one name. Files open to
 * group or others are refused, and saving creates an owner-only file.
 */
#include "dictationSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sstream>

#include "atomic_file.h"
#include "inifile.h"
#include "wenlora_paths.h"

namespace {

const char kSection[] = "dictation";

struct Field {
    const char* key;
    std::string DictationSettings::*member;
};

// A new setting needs a row here to be loaded and saved, and a test in complete() if dictation
// cannot run without it.
const Field kFields[] = {
    {"host", &DictationSettings::host},         {"port", &DictationSettings::port},
    {"path", &DictationSettings::path},         {"app_id", &DictationSettings::appId},
    {"api_key", &DictationSettings::apiKey},    {"api_secret", &DictationSettings::apiSecret},
    {"ca_file", &DictationSettings::caFile},
};

// Reads errno, so call it directly after the failed call.
std::string errnoText(const std::string& what, const std::string& file) {
    return what + " " + file + ": " + std::strerror(errno);
}

}  // namespace

// The CA file is optional and not tested.
bool DictationSettings::complete() const {
    return !host.empty() && !port.empty() && !path.empty() && !appId.empty() && !apiKey.empty() &&
           !apiSecret.empty();
}

std::string DictationSettings::defaultPath() {
    const std::string dir = wenlora::paths::configDir();
    return dir.empty() ? std::string() : dir + "/dictation.ini";
}

bool DictationSettings::load(const std::string& file, DictationSettings* out, std::string* error) {
    *out = DictationSettings();
    struct stat st;
    if (file.empty() || ::stat(file.c_str(), &st) != 0) {
        // No path or no file counts as success with default values: not configured is no error.
        if (file.empty() || errno == ENOENT) return true;
        if (error) *error = errnoText("cannot examine", file);
        return false;
    }
    // Any group or other bit is enough: 0644 leaves 044 and is refused, 0600 leaves 0.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        if (error) *error = file + " may be read or written by others; its credentials are ignored (chmod 600)";
        return false;
    }
    inifile::IniFile ini;
    const int rc = ini.Load(file);
    if (rc != 0) {
        if (error) *error = "cannot read " + file + " (code " + std::to_string(rc) + ")";
        return false;
    }
    for (const Field& f : kFields) {
        std::string value;
        // A key that cannot be read keeps its default.
        if (ini.GetStringValue(kSection, f.key, &value) == 0) out->*f.member = value;
    }
    return true;
}

// Builds the text from the fields alone, so comments and other keys in an existing file are not
// carried over.
bool DictationSettings::save(const std::string& file, std::string* error) const {
    inifile::IniFile ini;
    for (const Field& f : kFields) ini.SetStringValue(kSection, f.key, this->*f.member);
    std::ostringstream text;
    ini.SaveToStream(text);
    sp::AtomicWriteOptions privateFile;
    privateFile.mode = 0600;  // it holds the service's credentials
    return sp::write_file_atomic(file, text.str(), privateFile, error) == 0;
}
