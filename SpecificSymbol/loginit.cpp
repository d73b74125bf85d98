/*
 * Works out the two log paths from the cache folder and opens the process-wide logger with
 * settings built in code plus the section of the configuration file.
 */
#include "loginit.h"

#include <cstdio>
#include <cstdlib>

#include "vexlelog.h"
#include "wenlora_paths.h"

SymbolLogPaths symbolLogPaths() {
    const std::string cache = wenlora::paths::cacheDir();
    // Both paths stay empty together, so logInit can test cfgFile alone.
    if (cache.empty()) return SymbolLogPaths();
    const std::string folder = cache + "/ime";
    return SymbolLogPaths{folder + "/norvish.ini", folder + "/SpecificSymbol.log"};
}

void logInit() {
    const SymbolLogPaths paths = symbolLogPaths();
    std::printf("SpecificSymbol | cfg_file:%s, log_file:%s\n", paths.cfgFile.c_str(), paths.logFile.c_str());
    // Output to a pipe or file is buffered in blocks; the flush makes the paths visible at once.
    std::fflush(stdout);
    if (paths.cfgFile.empty()) return;

    VexleLog_Cfg_T<> cfg(paths.logFile.c_str(), "SpecificSymbol log");
    cfg.flush_always(true);
    cfg.max_size(10485760);
    cfg.max_count(10);
    cfg.level(0);
    cfg.output(0);
    VexleLog_Singleton::open(paths.cfgFile.c_str(), "logger", &cfg, nullptr, nullptr, nullptr);

    // getenv gives null for an unset variable, which must not reach a %s.
    const char* home = std::getenv("HOME");
    VEXLELOG_WARN("SpecificSymbol | pHOME:%s, cfg_file:%s, log_file:%s", home ? home : "NULL",
                  paths.cfgFile.c_str(), paths.logFile.c_str());
}
