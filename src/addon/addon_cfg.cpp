/*
 * Reads the three add-on values from an INI file and notes the file's modification time, against
 * which checkCfgUpdated() compares.
 */
#include "addon_cfg.h"

#include "vexlelog.h"
#include "sutils.h"

int AddonCfg::loadCfg(const std::string& path) {
    cfgFile_ = path;
    const int rc = int_.Load(path);
    cfgFileLoadTime_ = get_file_mtime(path);
    // A missing key gives an empty string; the values are set even when Load fails, so callers
    // must look at the result.
    int_.GetStringValueOrDefault("Addon", "Name", &name_, "");
    int_.GetStringValueOrDefault("Addon", "Key", &key_, "");
    int_.GetStringValueOrDefault("Addon", "Library", &library_, "");
    VEXLELOG_INFO("AddonCfg::loadCfg | cfg[%s] name[%s] key[%s] library[%s]", path.c_str(), name_.c_str(), key_.c_str(),
              library_.c_str());
    return rc;
}

int AddonCfg::saveCfg(const std::string& path) {
    const std::string target = path.empty() ? cfgFile_ : path;
    const int rc = int_.SaveAs(target);
    if (rc == 0) cfgFileLoadTime_ = get_file_mtime(target);
    return rc;
}

time_t AddonCfg::get_file_mtime(const std::string& path) { return sp::get_file_mtime(path); }
