/*
 * Prepares the library search path and the log, each at most once per process.
 * setLibraryPathOnce() builds the new value with withLibraryDir() and writes it to the
 * environment. openLogOnce() creates the log folder and opens the logger; its first message
 * reports LD_LIBRARY_PATH, so it shows the extended path only when called second.
 */
#include "module_env.h"

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

#include "sutils.h"
#include "vexlelog.h"
#include "wenlora_paths.h"

namespace module_env {

// Trailing slashes are ignored in the comparison but kept in the result: "/a::/p/:/b" with dir
// "/p" gives "/p:/a:/b". The other entries keep their order.
std::string withLibraryDir(const std::string& current, const std::string& dir) {
    std::string bare = dir;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    std::string result = dir;
    std::istringstream entries(current);
    std::string entry;
    while (std::getline(entries, entry, ':')) {
        std::string entryBare = entry;
        while (entryBare.size() > 1 && entryBare.back() == '/') entryBare.pop_back();
        if (entry.empty() || entryBare == bare) continue;
        result += ":" + entry;
    }
    return result;
}

void setLibraryPathOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* current = std::getenv("LD_LIBRARY_PATH");
        const std::string value = withLibraryDir(current ? current : "", wenlora::paths::libDir() + "/");
        ::setenv("LD_LIBRARY_PATH", value.c_str(), 1);
    });
}

void openLogOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string cache = wenlora::paths::cacheDir();
        // This return still uses up the once flag: a later call does not try again, even if a
        // cache folder can be found by then.
        if (cache.empty()) return;
        const std::string folder = cache + "/ime";
        sp::create_directory(folder.c_str(), false, true);
        const std::string cfgFile = folder + "/norvish.ini";
        const std::string logFile = folder + "/fcitx-norvish.log";
        VexleLog_Cfg_T<> cfg(logFile.c_str(), "vexle log");
        cfg.flush_always(true);
        cfg.max_count(10);
        cfg.max_size(10485760);
        cfg.level(0);
        cfg.output(0);
        VexleLog_Singleton::open(cfgFile.c_str(), "logger", &cfg, nullptr, nullptr, nullptr);
        VEXLELOG_WARN("vexleLibLogInit | home:%s, config:%s, log:%s, LD_LIBRARY_PATH:%s",
                      wenlora::paths::homeDir().c_str(), cfgFile.c_str(), logFile.c_str(),
                      std::getenv("LD_LIBRARY_PATH") ? std::getenv("LD_LIBRARY_PATH") : "");
    });
}

}  // namespace module_env
