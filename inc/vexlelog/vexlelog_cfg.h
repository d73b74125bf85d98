// The logger's configuration: the record with its defaults, the reader of
// the configuration file and the message filters.
#pragma once

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "vexlelog_def.h"
#include "vexlelog_utils.h"

// A value read by every logging call without a lock and replaced, as a
// whole, under the logger's lock when the configuration file changes.
template <class T>
class vexlelog_atomic {
public:
    vexlelog_atomic(T v = T()) : v_(v) {}
    vexlelog_atomic(const vexlelog_atomic& o) : v_(o.load()) {}
    vexlelog_atomic& operator=(const vexlelog_atomic& o) {
        store(o.load());
        return *this;
    }
    vexlelog_atomic& operator=(T v) {
        store(v);
        return *this;
    }
    operator T() const { return load(); }
    T load() const { return v_.load(std::memory_order_relaxed); }
    void store(T v) { v_.store(v, std::memory_order_relaxed); }

private:
    std::atomic<T> v_;
};

// Read access to a configuration, as output objects hand theirs over.
class VexleLog_Cfg {
public:
    virtual const char* file_name() const = 0;
    virtual const char* title() const = 0;
    virtual const char* cfg_file() const = 0;
    virtual const char* locale() const = 0;
    virtual unsigned long long max_size() const = 0;
    virtual bool overwrite() const = 0;
    virtual int output() const = 0;
    virtual int level() const = 0;
    virtual int style() const = 0;
    virtual int filter() const = 0;
    virtual bool flush_always() const = 0;
    virtual int max_count() const = 0;
    virtual int mode() const = 0;
    virtual bool has_head() const = 0;
    virtual void* module() const = 0;
    virtual int console_level() const = 0;
    virtual unsigned charset() const = 0;
    virtual time_t start_time() const = 0;
    virtual unsigned start_tick() const = 0;

protected:
    ~VexleLog_Cfg() = default;
};

// Reads single keys of a plain "[section]" / "key=value" text file. Each
// look-up reads the file from the top; the first matching line ends it.
class VexleLog_Cfg_Heap_Reg {
public:
    virtual ~VexleLog_Cfg_Heap_Reg() = default;

    // Remembers whichever of the two is not null. Returns 0.
    int open(const char* section, const char* file);
    int close() { return 0; }
    // -1 when the file cannot be opened, else 0. `value` is left unchanged
    // when the key is absent or its value empty. `section` null means root_.
    int get_string_value(const char* key, std::string& value, const char* section = nullptr);
    // The key's value in root_ split at ";" or ",", pieces trimmed, empty
    // ones dropped, appended to `list`.
    int get_string_arr(const char* key, std::vector<std::string>& list);

    std::string root_;
    std::string file_;
    void* handle_ = nullptr;
    bool ini_ = false;
};

template <class REG = VexleLog_Cfg_Heap_Reg, class ICFG = VexleLog_Cfg>
class VexleLog_Cfg_T : public ICFG {
public:
    // mode 1 and 3 (binary files) default to bare lines (style none).
    explicit VexleLog_Cfg_T(const char* file = "tavo.log", const char* title = "Running Information",
                            int mode = lgm_text)
        : style_((mode == lgm_binary || mode == lgm_binary_ow) ? lgs_none : lgs_all), mode_(mode) {
        if (file) file_name_ = file;
        if (title) title_ = title;
    }
    VexleLog_Cfg_T(const VexleLog_Cfg_T&) = default;
    VexleLog_Cfg_T& operator=(const VexleLog_Cfg_T&) = default;

    // Setters. Null texts change nothing; a count of 0 or less is ignored;
    // level() sets the console level too.
    void file_name(const char* f) {
        if (f) file_name_ = f;
    }
    void title(const char* t) {
        if (t) title_ = t;
    }
    void max_size(unsigned long long s) { max_size_ = s; }
    void max_count(int c) {
        if (c > 0) max_count_ = c;
    }
    void level(int l) {
        level_ = l;
        console_level_ = l;
    }
    void output(int o) { output_ = o; }
    void style(int s) { style_ = s; }
    void flush_always(bool f) { flush_always_ = f; }
    void module(void* m) { module_ = m; }
    void start_tick(unsigned t) { start_tick_ = t; }

    const char* file_name() const override { return file_name_.c_str(); }
    const char* title() const override { return title_.c_str(); }
    const char* cfg_file() const override { return cfg_file_.c_str(); }
    const char* locale() const override { return locale_.c_str(); }
    unsigned long long max_size() const override { return max_size_; }
    bool overwrite() const override { return overwrite_; }
    int output() const override { return output_; }
    int level() const override { return level_; }
    int style() const override { return style_; }
    int filter() const override { return filter_; }
    bool flush_always() const override { return flush_always_; }
    int max_count() const override { return max_count_; }
    int mode() const override { return mode_; }
    bool has_head() const override { return has_head_; }
    void* module() const override { return module_; }
    int console_level() const override { return console_level_; }
    unsigned charset() const override { return charset_; }
    time_t start_time() const override { return start_time_; }
    unsigned start_tick() const override { return start_tick_; }
    int encrypt() const { return encrypt_; }
    const std::string& section() const { return section_; }

    // Copies what an output object's configuration offers. Leaves the
    // filters, the configuration file and the section alone.
    void set(const VexleLog_Cfg* o);
    // Overrides fields from the configuration file; returns 0.
    int read_config(const char* section, const char* cfg_file);
    // True (and remembered) when the configuration file's time changed.
    bool config_changed();
    // The include/exclude filter test of one line.
    bool is_output(const char* message, const char* subject) const;

    std::string file_name_;
    std::string title_;
    unsigned long long max_size_ = VEXLELOG_MAXFILELEN;
    int max_count_ = VEXLELOG_MAXCOUNT;
    vexlelog_atomic<int> output_{lgo_file};
    vexlelog_atomic<int> level_{lgl_low};
    vexlelog_atomic<int> style_;
    int filter_ = -1;
    bool overwrite_ = false;
    vexlelog_atomic<bool> flush_always_{false};
    bool has_head_ = true;
    bool synch_time_ = false;
    void* module_ = nullptr;
    std::vector<std::string> includes_;
    std::vector<std::string> excludes_;
    std::string cfg_file_;
    std::string section_ = "vexlelogger";
    time_t cfg_mtime_ = 0;
    int mode_;
    int encrypt_ = 0;
    std::string locale_ = ".ACP";
    vexlelog_atomic<int> console_level_{lgl_low};
    unsigned charset_ = lgc_auto;
    time_t start_time_ = 0;
    unsigned start_tick_ = 0;

private:
    // A relative path is taken relative to the module's folder (none on
    // this platform, so it stays as given).
    static void anchor_to_module(std::string& path, void* module);
};

template <class REG, class ICFG>
void VexleLog_Cfg_T<REG, ICFG>::set(const VexleLog_Cfg* o) {
    if (!o) return;
    max_size_ = o->max_size();
    max_count_ = o->max_count();
    overwrite_ = o->overwrite();
    output_ = o->output();
    level_ = o->level();
    style_ = o->style();
    filter_ = o->filter();
    module_ = o->module();
    flush_always_ = o->flush_always();
    mode_ = o->mode();
    has_head_ = o->has_head();
    locale_ = o->locale();
    console_level_ = o->console_level();
    charset_ = o->charset();
    file_name_ = o->file_name();
    title_ = o->title();
    start_time_ = o->start_time();
    start_tick_ = o->start_tick();
    encrypt_ = 0;
    cfg_mtime_ = 0;
}

template <class REG, class ICFG>
void VexleLog_Cfg_T<REG, ICFG>::anchor_to_module(std::string& path, void* module) {
    if (path.empty() || TAVO_VEXLELOG::is_abs_path(path.c_str())) return;
    char joined[TAVO_VEXLELOG::MAX_PATH_LEN + 1];
    TAVO_VEXLELOG::get_bin_path(joined, module);
    if (TAVO_VEXLELOG::cat_path(joined, path.c_str())) path = joined;
}

template <class REG, class ICFG>
int VexleLog_Cfg_T<REG, ICFG>::read_config(const char* section, const char* cfg_file) {
    if (section) section_ = section;
    if (cfg_file) cfg_file_ = cfg_file;
    anchor_to_module(cfg_file_, module_);
    cfg_mtime_ = TAVO_VEXLELOG::file_mtime(cfg_file_.c_str());

    REG reg;
    reg.open(section_.c_str(), cfg_file_.c_str());
    // A key counts as present only with a non-empty value.
    auto text = [&reg](const char* key, std::string& out) {
        out.clear();
        reg.get_string_value(key, out, nullptr);
        return !out.empty();
    };
    auto number = [](const std::string& s) { return std::strtoll(s.c_str(), nullptr, 0); };

    std::string v;
    if (text("output", v)) output_ = static_cast<int>(number(v));
    if (text("subjects", v)) filter_ = static_cast<int>(number(v));
    if (text("maxsize", v)) {
        const long long size = number(v);
        max_size_ = size > 0 ? static_cast<unsigned long long>(size) : 0;
    }
    overwrite_ = text("overwrite", v) && number(v) != 0;
    flush_always_ = text("flush", v) && number(v) != 0;
    if (text("maxcount", v)) max_count_ = static_cast<int>(number(v));
    if (text("mode", v)) mode_ = static_cast<int>(number(v));
    if (text("head", v)) has_head_ = number(v) != 0;
    if (text("locale", v)) locale_ = v;
    if (text("charset", v)) {
        const long long c = number(v);
        if (c >= lgc_auto && c <= lgc_wchar) charset_ = static_cast<unsigned>(c);
    }

    std::string level_text, style_text, console_text;
    const bool has_level = text("level", level_text);
    if (has_level) {
        int l = static_cast<int>(number(level_text));
        if (l == 0) TAVO_VEXLELOG::get_maped_token(l, level_text.c_str(), VEXLELOG_LEVEL_WORDS);
        level_ = l;
    }
    if (text("style", style_text)) {
        int s = static_cast<int>(number(style_text));
        TAVO_VEXLELOG::get_maped_token(s, style_text.c_str(), VEXLELOG_STYLE_WORDS);
        style_ = s;
    }
    const bool has_console = text("console_level", console_text);
    if (has_console) {
        int l = static_cast<int>(number(console_text));
        if (l == 0) TAVO_VEXLELOG::get_maped_token(l, console_text.c_str(), VEXLELOG_LEVEL_WORDS);
        console_level_ = l;
    }
    if (has_level && !has_console) console_level_ = level_.load();

    if (text("title", v)) title_ = v;
    if (text("file", v)) file_name_ = v;
    reg.get_string_arr("include", includes_);
    reg.get_string_arr("exclude", excludes_);

    if (max_size_ < VEXLELOG_MINFILELEN) max_size_ = VEXLELOG_MINFILELEN;
    return 0;
}

template <class REG, class ICFG>
bool VexleLog_Cfg_T<REG, ICFG>::config_changed() {
    const time_t now = TAVO_VEXLELOG::file_mtime(cfg_file_.c_str());
    if (now == cfg_mtime_) return false;
    cfg_mtime_ = now;
    return true;
}

template <class REG, class ICFG>
bool VexleLog_Cfg_T<REG, ICFG>::is_output(const char* message, const char* subject) const {
    auto hit = [&](const std::string& pattern) {
        return (subject && pattern == subject) ||
               (message && std::strstr(message, pattern.c_str()) != nullptr);
    };
    for (const std::string& pattern : excludes_)
        if (hit(pattern)) return false;
    for (const std::string& pattern : includes_)
        if (hit(pattern)) return true;
    return includes_.empty();
}
