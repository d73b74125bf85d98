// One add-on description file: INI text with the section "Addon" and the
// keys "Name", "Key" (trigger keys separated by ";") and "Library" (the
// library's file name in the add-on library folder).
#pragma once

#include <ctime>
#include <string>

#include "inifile.h"

class AddonCfg {
public:
    // Loads `path`; returns the INI library's result (0 on success).
    int loadCfg(const std::string& path);
    int reloadCfg() { return loadCfg(cfgFile_); }
    int saveCfg(const std::string& path = std::string());
    // True when the file changed on disk since it was loaded.
    bool checkCfgUpdated() const { return get_file_mtime(cfgFile_) != cfgFileLoadTime_; }
    static time_t get_file_mtime(const std::string& path);

    const std::string& name() const { return name_; }
    const std::string& key() const { return key_; }
    const std::string& library() const { return library_; }
    const std::string& path() const { return cfgFile_; }

private:
    std::string cfgFile_;
    time_t cfgFileLoadTime_ = 0;
    inifile::IniFile int_;
    std::string name_;
    std::string key_;
    std::string library_;
};
