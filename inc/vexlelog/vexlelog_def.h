// Vocabulary of the logging library: levels, outputs, line styles, file
// modes, character sets and the limits every logger shares.
#pragma once

// A message carries one level bit; a configured level is a mask of bits.
enum VEXLELOG_LEVEL {
    lgl_none = 0,
    lgl_crit = 1,
    lgl_error = 2,
    lgl_warning = 4,
    lgl_low = 7,  // crit, error, warning
    lgl_info = 8,
    lgl_normal = 15,  // low and info
    lgl_verbose = 16,
    lgl_debug = 32,
    lgl_detail = 63,  // every bit up to debug
    lgl_perf = 64,
    lgl_trace = 128,
    lgl_spec = 256,
    lgl_all = -1,
};

// Where lines go (bit mask). Only the file and console bits have an effect.
enum VEXLELOG_OUTPUT {
    lgo_none = 0,
    lgo_file = 1,
    lgo_console = 2,
    lgo_debugger = 4,
    lgo_msgbox = 8,
};

// What the line writer puts in front of a message (bit mask).
enum VEXLELOG_STYLE {
    lgs_default = 0,  // use the configured style
    lgs_time_hms = 1,
    lgs_time = 2,
    lgs_level = 4,
    lgs_threadid = 8,
    lgs_crlf = 16,
    lgs_subject = 32,
    lgs_precessid = 64,
    lgs_all = 255,
    lgs_none = 256,  // bare messages, no header or trailer block
    lgs_short = 61,  // hms time, level, thread, line end, subject
    lgs_long = 126,  // long time, level, thread, line end, subject, process
};

enum VEXLELOG_MODE {
    lgm_text = 0,
    lgm_binary = 1,
    lgm_text_ow = 2,
    lgm_binary_ow = 3,
};

enum VEXLELOG_CHARSET {
    lgc_auto = 0,
    lgc_mbcs = 1,
    lgc_wchar = 2,
};

// Bytes of one formatted message, terminator included.
constexpr int VEXLELOG_MAXMSGLEN = 20480;
// Default file size that triggers rotation (10 MiB).
constexpr unsigned long long VEXLELOG_MAXFILELEN = 10485760ULL;
// Default number of rotated files kept.
constexpr int VEXLELOG_MAXCOUNT = 20;
// Seconds between checks of the configuration file.
constexpr int VEXLELOG_CFGCHECK_TIME = 10;
// Smallest rotation size a configuration file may set.
constexpr unsigned long long VEXLELOG_MINFILELEN = 20480ULL;

// Level tags, indexed by ln2(level) + 1.
extern const char* const VEXLELOG_LVLSTRS[10];

// One entry of a word table: a value and its words, separated by "," or ";".
// A table ends with an entry whose mapstr_ is null.
template <class T>
struct token_map {
    T token_;
    const char* mapstr_;
};

// "low", "info", "debug", ... -> level masks.
extern const token_map<int> VEXLELOG_LEVEL_WORDS[];
// "short", "long", "all", "none" -> style masks.
extern const token_map<int> VEXLELOG_STYLE_WORDS[];
