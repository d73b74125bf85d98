/*
 * Keeps the companion server's port and token in an ini file under the config folder and hands
 * them back to callers. Each call resolves the path, loads the file anew and works on its own
 * copy, so calls share no state in memory. The writers change only their own keys in that copy and
 * pass it to writeIniFile with a check of what must be readable afterwards. Removal follows the
 * same path, unless nothing is left worth keeping; then the file itself is deleted.
 */
#include "imeconfmgr.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "inifile.h"
#include "wenlora_paths.h"

namespace {

const char kSection[] = "ServerPort";
const char kPortKey[] = "port";
const char kTokenKey[] = "token";

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes `ini` to a fresh 0600 file beside `path`, checks what landed on disk
// with `verify`, then renames it over `path`: a reader never sees a half
// written file, and the token is never readable by others, not even for a
// moment.
int writeIniFile(inifile::IniFile& ini, const std::string& path,
                 const std::function<bool(inifile::IniFile&)>& verify, std::string* error) {
    // The temporary file sits in the target's folder because rename cannot move a file across file
    // systems. mkstemp replaces the XXXXXX in place, so tmp holds the real name from here on.
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(&tmp[0]);  // mode 0600
    if (fd < 0) {
        if (error) *error = errnoText("cannot create " + tmp);
        return -1;
    }
    ::close(fd);
    ini.SaveAs(tmp);

    // Reading back into a second object catches a short or failed write, such as on a full disk,
    // while the old file is still untouched.
    inifile::IniFile check;
    if (check.Load(tmp) != 0 || !verify(check)) {
        if (error) *error = "cannot write " + tmp;
        ::unlink(tmp.c_str());
        return -1;
    }
    // Synced before the rename, so that after a power loss the final name does not point at data
    // that never reached the disk. A failed open only skips the sync.
    fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // The text is built before the unlink, which could overwrite errno.
        if (error) *error = errnoText("cannot rename " + tmp + " to " + path);
        ::unlink(tmp.c_str());
        return -1;
    }
    return 0;
}

// Only an unnamed section without keys counts as empty: a bare "[Other]" line is enough to keep
// the file.
bool sectionsAreEmpty(inifile::IniFile& ini) {
    std::vector<std::string> names;
    ini.GetSections(&names);
    for (const auto& name : names) {
        inifile::IniSection* section = ini.getSection(name);
        if (section && !section->items.empty()) return false;
        if (!name.empty()) return false;  // a named section with no keys is still content
    }
    return true;
}

}  // namespace

ImeConfMgr* ImeConfMgr::instance() {
    static ImeConfMgr mgr;
    return &mgr;
}

std::string ImeConfMgr::getImeCfgPath() {
    const std::string dir = wenlora::paths::configDir();
    if (dir.empty()) return std::string();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // an existing folder is fine; a failure shows on use
    return dir + "/server.ini";
}

int ImeConfMgr::loadLocalPort() { return loadServerInfo().port; }

ImeServerInfo ImeConfMgr::loadServerInfo() {
    ImeServerInfo info;
    const std::string path = getImeCfgPath();
    if (path.empty()) return info;
    inifile::IniFile ini;
    if (ini.Load(path) != 0) return info;
    int port = 0;
    // The number goes through a local, so a rejected one such as 70000 leaves info.port at 0.
    if (ini.GetIntValue(kSection, kPortKey, &port) == 0 && port > 0 && port < 65536) info.port = port;
    ini.GetStringValue(kSection, kTokenKey, &info.token);
    return info;
}

int ImeConfMgr::saveLocalPort(const int& port) {
    const std::string path = getImeCfgPath();
    if (path.empty()) return -1;
    inifile::IniFile ini;
    ini.Load(path);  // a missing file starts empty
    ini.SetIntValue(kSection, kPortKey, port);
    return writeIniFile(
        ini, path,
        [port](inifile::IniFile& check) {
            int written = 0;
            return check.GetIntValue(kSection, kPortKey, &written) == 0 && written == port;
        },
        nullptr);
}

int ImeConfMgr::saveServerInfo(int port, const std::string& token, std::string* error) {
    if (port <= 0 || port > 65535) {
        if (error) *error = "refusing to publish port " + std::to_string(port);
        return -1;
    }
    const std::string path = getImeCfgPath();
    if (path.empty()) {
        if (error) *error = "home folder unknown";
        return -1;
    }
    inifile::IniFile ini;
    // The result is ignored on purpose: without a file the object starts empty, and with one its
    // other sections are carried into the new file.
    ini.Load(path);
    ini.SetIntValue(kSection, kPortKey, port);
    ini.SetStringValue(kSection, kTokenKey, token);
    return writeIniFile(
        ini, path,
        [port, &token](inifile::IniFile& check) {
            int written = 0;
            std::string writtenToken;
            return check.GetIntValue(kSection, kPortKey, &written) == 0 && written == port &&
                   check.GetStringValue(kSection, kTokenKey, &writtenToken) == 0 && writtenToken == token;
        },
        error);
}

int ImeConfMgr::removeServerInfo(int port) {
    const std::string path = getImeCfgPath();
    if (path.empty()) return 1;
    inifile::IniFile ini;
    if (ini.Load(path) != 0) return 1;
    int recorded = 0;
    // The port identifies the owner: with 7000 recorded, a server that ran on 6999 returns here
    // and changes nothing.
    if (ini.GetIntValue(kSection, kPortKey, &recorded) != 0 || recorded != port) return 1;

    ini.DeleteKey(kSection, kPortKey);
    ini.DeleteKey(kSection, kTokenKey);
    inifile::IniSection* section = ini.getSection(kSection);
    if (section && section->items.empty()) ini.DeleteSection(kSection);
    if (sectionsAreEmpty(ini)) return ::unlink(path.c_str()) == 0 ? 0 : -1;
    // Counted after the possible DeleteSection, so the check compares against exactly what is
    // about to be written.
    const int sections = ini.GetSectionNum();
    return writeIniFile(
        ini, path,
        [sections](inifile::IniFile& check) {
            return !check.HasKey(kSection, kPortKey) && check.GetSectionNum() == sections;
        },
        nullptr);
}
