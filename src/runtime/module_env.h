// The process environment the module sets up once, before it starts any
// thread: the library search path its engines and helper programs need, and
// its log. Both belong to the process, not to one module state: the
// environment is the process's, and the log is the process's one logger.
#pragma once

#include <string>

namespace module_env {

// `current` (the value of LD_LIBRARY_PATH, possibly empty) with `dir`
// first. Empty entries are dropped (an empty entry would mean the current
// folder for every program the module starts) and `dir` appears once.
std::string withLibraryDir(const std::string& current, const std::string& dir);

// Puts "<prefix>/files/bin/" first in LD_LIBRARY_PATH, once per process.
void setLibraryPathOnce();

// Opens the module's log once per process: configuration
// ~/.cache/wenlora/ime/norvish.ini (section "logger"), file
// ~/.cache/wenlora/ime/fcitx-norvish.log. Silent unless the configuration
// switches output and levels on. Without a home folder nothing is opened.
void openLogOnce();

}  // namespace module_env
