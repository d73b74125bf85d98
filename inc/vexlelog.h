// The logging library: one logger per process, opened once at start-up and
// configured by an INI-style file, writing to a rotating log file and/or the
// console.
//
//   VexleLog_Cfg_T<> cfg(path_of_log, "my title");
//   cfg.level(0); cfg.output(0);          // silent unless the file says so
//   VexleLog_Singleton::open(cfg_file, "logger", &cfg, nullptr, nullptr, nullptr);
//   VEXLELOG_INFO("MyClass::run | started %d workers", n);
//
// A program that never opens the logger writes nothing: every call site
// first checks that the logger exists and that the level is enabled, and
// only then formats. The macros below do exactly that.
//
// Configuration file keys (in the given section): output (1 file,
// 2 console), level (mask or a word: low, info, debug, all, none), style,
// console_level, file, title, maxsize, maxcount, flush, overwrite, head,
// mode, locale, charset, subjects, include, exclude. Output, level, flush
// and style are re-read while the program runs (checked every 10 s).
#pragma once

#include "vexlelog/vexlelog_cfg.h"
#include "vexlelog/vexlelog_def.h"
#include "vexlelog/vexlelog_impl.h"
#include "vexlelog/vexlelog_io.h"
#include "vexlelog/vexlelog_mutex.h"
#include "vexlelog/vexlelog_singleton.h"
#include "vexlelog/vexlelog_utils.h"

using VexleLog_Impl = VexleLog_Impl_T<VexleLog_Uni_Type, VexleLog_Thread_Mutex, VexleLog_Cfg_T<>>;

class VexleLog_Singleton : public Tavo_Singleton_T<VexleLog_Impl> {
public:
    // Builds the configuration (defaults, then `io`'s, then `cfg`), reads
    // `section` of `cfg_file` over it and opens the logger. 0 on success,
    // -1 when the logger is already open, else the errno of the failed
    // file open (the logger is then open without a file).
    static int open(const char* cfg_file, const char* section, const VexleLog_Cfg_T<>* cfg,
                    void* module, VexleLog_IO* io, void* reserved);
    // Opens the logger with a finished configuration; same results.
    static int open(const VexleLog_Cfg_T<>& cfg, VexleLog_IO* io, void* reserved);
    // For a library the program opens at run time, which carries its own
    // copy of this code: its lines go to `logger`, the program's instance(),
    // which stays the program's. Nothing changes when this copy has a logger
    // already or `logger` is null.
    static void adopt(VexleLog_Impl* logger);
};

// Call-site macros: nothing is formatted unless the logger exists and the
// level is enabled.
#define VEXLELOG_CALL_(level_bit, method, ...)                               \
    do {                                                                     \
        VexleLog_Impl* vexlelog_logger_ = VexleLog_Singleton::instance();    \
        if (vexlelog_logger_ && vexlelog_logger_->vexlelog_enable(level_bit)) \
            vexlelog_logger_->method(__VA_ARGS__);                           \
    } while (0)

#define VEXLELOG_ERROR(...) VEXLELOG_CALL_(lgl_error, vexlelog_error, __VA_ARGS__)
#define VEXLELOG_WARN(...) VEXLELOG_CALL_(lgl_warning, vexlelog_warn, __VA_ARGS__)
#define VEXLELOG_INFO(...) VEXLELOG_CALL_(lgl_info, vexlelog_info, __VA_ARGS__)
#define VEXLELOG_DEBUG(...) VEXLELOG_CALL_(lgl_debug, vexlelog_debug, __VA_ARGS__)
#define VEXLELOG_TRACE(...) VEXLELOG_CALL_(lgl_trace, vexlelog_trace, __VA_ARGS__)

// Traces entering and leaving the enclosing scope.
#define VEXLELOG_FUNC_TRACER_CAT2_(a, b) a##b
#define VEXLELOG_FUNC_TRACER_CAT_(a, b) VEXLELOG_FUNC_TRACER_CAT2_(a, b)
#define VEXLELOG_FUNC_TRACER(name)                       \
    VexleLog_Func_Tracer<VexleLog_Singleton> VEXLELOG_FUNC_TRACER_CAT_(vexlelog_tracer_, __LINE__)(name)
