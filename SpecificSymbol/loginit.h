// The symbol pad's own log through the logging library: configuration
// "norvish.ini" (section "logger", the module's file) and log file
// "SpecificSymbol.log", both in "~/.cache/wenlora/ime". Nothing is written
// unless that section switches output and levels on.
#pragma once

#include <string>

struct SymbolLogPaths {
    std::string cfgFile;  // empty when no home folder is known
    std::string logFile;
};

// The two files for the current home folder (HOME first, then the password
// database).
SymbolLogPaths symbolLogPaths();

// Opens the process-wide logger; without a home folder the pad runs without
// one. The first call of main().
void logInit();
