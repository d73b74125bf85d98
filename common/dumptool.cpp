/*
 * Decides where the process's crash dumps go, creates that folder and passes it to the crash
 * handler. The handler copies the folder and name, so setAppName() comes before installHandler(),
 * and a later rename reaches the handler only through another installHandler().
 */
#include "dumptool.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "crash_handler.h"
#include "vexlelog.h"
#include "wenlora_paths.h"

namespace {

// The external minidump tools are not part of this installation; dumps are
// readable text, so nothing needs to run after a crash.
void logDumpTools(const std::string& folder) {
    // Checking the folder first also covers an empty path, which would otherwise turn the tool
    // names into paths at the root.
    const std::string apps = wenlora::paths::applicationsDir();
    const bool toolsPresent = DumpTool::isDirExist(apps) &&
                              ::access((apps + "/minidump-2-core").c_str(), X_OK) == 0 &&
                              ::access((apps + "/minidump_stackwalk").c_str(), X_OK) == 0;
    VEXLELOG_INFO("DumpTool::installHandler | crash dumps go to %s as text; minidump tools %s",
                  folder.empty() ? "standard error" : folder.c_str(),
                  toolsPresent ? "present but not needed" : "not installed, not run");
}

}  // namespace

DumpTool* DumpTool::getInstance() {
    static DumpTool* const tool = new DumpTool();
    return tool;
}

DumpTool::DumpTool() : m_path(wenlora::paths::dumpDir()) {}

void DumpTool::setAppName(const std::string& name) {
    m_appName = name.empty() ? "inputmethod" : name;
    const std::string base = wenlora::paths::dumpDir();
    if (base.empty()) {
        m_path.clear();
        return;
    }
    m_path = base + m_appName;
    // The result is not needed here: a dump whose file cannot be created goes to standard error.
    makePath(m_path);
}

bool DumpTool::installHandler() {
    const bool ok = wenlora::crash::install(m_path, kDumpPrefix, m_appName);
    logDumpTools(m_path);
    return ok;
}

bool DumpTool::isDirExist(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DumpTool::makePath(const std::string& path) {
    if (path.empty()) return false;
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    switch (errno) {
        case ENOENT: {
            const size_t slash = path.find_last_of('/');
            if (slash == std::string::npos || slash == 0) return false;
            // With only /a present, /a/b/c first fails, the recursion creates /a/b, and the second
            // mkdir creates c. The check after it accepts a folder that another process made
            // meanwhile.
            if (!makePath(path.substr(0, slash))) return false;
            return ::mkdir(path.c_str(), 0755) == 0 || isDirExist(path);
        }
        case EEXIST:
            // A plain file of that name also gives EEXIST, so the type decides.
            return isDirExist(path);
        default:
            return false;
    }
}
