/*
 * Builds the logger's settings in layers, then opens and publishes one logger for the process. The
 * first overload ends in the second, which does its work under open_lock(). adopt() takes the same
 * lock, so both test for an existing logger and store a new one without a race.
 */
#include <mutex>

#include "vexlelog.h"

namespace {

// Serialises opening, so two threads racing to open cannot both create a
// logger (a named process lock would do nothing on this platform).
std::mutex& open_lock() {
    static std::mutex m;
    return m;
}

}  // namespace

int VexleLog_Singleton::open(const char* cfg_file, const char* section,
                             const VexleLog_Cfg_T<>* cfg, void* module, VexleLog_IO* io,
                             void* reserved) {
    VexleLog_Cfg_T<> config("tavo.log", "Running Information", lgm_text);
    config.output(lgo_file);
    if (io && io->config()) config.set(io->config());
    if (cfg) config = *cfg;
    const char* file = cfg_file;
    // The io's own settings file is a fallback, used when cfg_file is null and a section is named.
    if (!file && io && io->config() && section) file = io->config()->cfg_file();
    config.read_config(section, file);
    if (module) config.module(module);
    return open(config, io, reserved);
}

int VexleLog_Singleton::open(const VexleLog_Cfg_T<>& cfg, VexleLog_IO* io, void* reserved) {
    std::lock_guard<std::mutex> guard(open_lock());
    if (instance()) return -1;

    VexleLog_Cfg_T<> config = cfg;
    if (!TAVO_VEXLELOG::is_abs_path(config.file_name())) {
        char joined[TAVO_VEXLELOG::MAX_PATH_LEN + 1];
        TAVO_VEXLELOG::get_bin_path(joined, config.module());
        if (TAVO_VEXLELOG::cat_path(joined, config.file_name())) config.file_name(joined);
    }
    VexleLog_Impl* logger = new VexleLog_Impl();
    const int rc = logger->open(&config, io, reserved);
    // Published after open() has returned, so no other thread meets a logger still being set up.
    publish(logger);
    return rc;
}

void VexleLog_Singleton::adopt(VexleLog_Impl* logger) {
    std::lock_guard<std::mutex> guard(open_lock());
    if (!logger || instance()) return;
    // Stored directly, not through publish(), so need_delelte_ and ref_count_ stay as they were.
    instance_.store(logger, std::memory_order_release);
}
