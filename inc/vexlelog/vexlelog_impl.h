// One logger: turns messages into lines, writes them to its file (with a
// header block, rotation at the size limit and pruning of old files) and to
// the console.
//
// Any thread may log. The enable test, the formatting, the filter test and
// the console copy run without a lock; the size test, rotation, writing and
// flushing of a line run under the logger's lock, so file lines never
// interleave.
#pragma once

#include <locale.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "vexlelog_cfg.h"
#include "vexlelog_io.h"
#include "vexlelog_mutex.h"
#include "vexlelog_rotation.h"
#include "vexlelog_utils.h"

#define VEXLELOG_PRINTF(fmt_index) __attribute__((format(printf, fmt_index, fmt_index + 1)))

template <class IO, class LOCK, class CFG>
class VexleLog_Impl_T {
public:
    VexleLog_Impl_T() : config_("tavo.log", "Running Information", lgm_text) {}
    virtual ~VexleLog_Impl_T() { close(); }
    VexleLog_Impl_T(const VexleLog_Impl_T&) = delete;
    VexleLog_Impl_T& operator=(const VexleLog_Impl_T&) = delete;

    // Takes the configuration and, with the file bit, opens the log file
    // (creating its folder). 0, or the errno of a failed file open; the
    // logger stays usable either way.
    virtual int open(const CFG* cfg, VexleLog_IO* io, void* reserved);
    virtual int close();
    virtual int lock(int time_out) { return lock_ ? lock_->acquire(time_out) : -1; }
    virtual int unlock() { return lock_ ? lock_->release() : -1; }

    // The line writer behind every logging call.
    virtual void vexlelog_msg_i(const char* subject, VEXLELOG_LEVEL lvl, int style, const char* msg);
    virtual void vexlelog_msg_i(const char* subject, VEXLELOG_LEVEL lvl, int style,
                                const wchar_t* msg) {
        vexlelog_msg_i(subject, lvl, style, TAVO_VEXLELOG::wchar2char(msg).c_str());
    }
    virtual void vexlelog_msg_i(VEXLELOG_LEVEL lvl, const char* msg) {
        vexlelog_msg_i(nullptr, lvl, lgs_default, msg);
    }
    virtual void vexlelog_msg_i(VEXLELOG_LEVEL lvl, const wchar_t* msg) {
        vexlelog_msg_i(nullptr, lvl, lgs_default, msg);
    }

    virtual int write(const void* data, int len);
    virtual void write_bound(char c);
    virtual char* subject(int sub, char* buf, int len) {
        if (buf && len > 8) std::snprintf(buf, static_cast<size_t>(len), "%8x", sub);
        return buf;
    }
    // lgl_error (2) has ln2 1 and so index 2, "ERR"; lgl_spec (256) gives index 9, "SPK". A result
    // past the table falls back to "UNK".
    virtual const char* level_str(int lvl) {
        unsigned index = TAVO_VEXLELOG::ln2(static_cast<unsigned>(lvl)) + 1;
        if (index > 9) index = 0;
        return VEXLELOG_LVLSTRS[index];
    }
    // Mixes the bytes in place by XOR with the low byte of the setting, so a second call restores
    // them. A setting of 0 leaves them unchanged.
    virtual int encrypt(void* data, int len) {
        if (config_.encrypt()) {
            unsigned char* bytes = static_cast<unsigned char*>(data);
            const unsigned char key = static_cast<unsigned char>(config_.encrypt() & 0xff);
            for (int i = 0; i < len; ++i) bytes[i] ^= key;
        }
        return len;
    }
    virtual bool sub_output(int sub) { return sub > 31 || ((config_.filter() >> sub) & 1); }
    virtual bool sub_output(const char*) { return true; }
    virtual void write_head(bool new_file);
    virtual void write_tail(bool end_file);
    // Rotation, called under the lock.
    virtual int back_file();
    virtual char* cur_time(char* tmbuf, bool no_path_char, bool sht_fmt) {
        return TAVO_VEXLELOG::cur_time(tmbuf, no_path_char, sht_fmt);
    }
    // Re-reads output, level, flush and style when the configuration file
    // changed; checked at most every VEXLELOG_CFGCHECK_TIME seconds.
    virtual int check_config();

    // True when output is on and `lgl_level` is in the level mask.
    bool vexlelog_enable(VEXLELOG_LEVEL lgl_level) const {
        // One shared bit is enough: level 15 passes lgl_info (8) but not lgl_debug (32). The
        // configuration file is not checked here, so a caller that skips its log call on false
        // also skips check_config().
        return config_.output() != 0 && (config_.level() & lgl_level) != 0;
    }
    void vexlelog_error(const char* fmt, ...) VEXLELOG_PRINTF(2);
    void vexlelog_warn(const char* fmt, ...) VEXLELOG_PRINTF(2);
    void vexlelog_info(const char* fmt, ...) VEXLELOG_PRINTF(2);
    void vexlelog_debug(const char* fmt, ...) VEXLELOG_PRINTF(2);
    void vexlelog_trace(const char* fmt, ...) VEXLELOG_PRINTF(2);
    void flush() {
        VexleLog_Mutex_Guard<VexleLog_Mutex> guard(lock_);
        if (vexlelog_io_) vexlelog_io_->flush();
    }

    const CFG& config() const { return config_; }

protected:
    void format_and_write(VEXLELOG_LEVEL lvl, bool flush_after, const char* fmt, va_list ap);
    void write_block(const char* text);
    void apply_locale();

    CFG config_;
    VexleLog_IO* vexlelog_io_ = nullptr;
    // False for an output handed to open(): close() then only drops the pointer and neither closes
    // nor deletes the caller's object.
    bool call_delete_io_ = true;
    VexleLog_Mutex* lock_ = nullptr;
    bool call_delete_lock_ = false;
    // Atomic because check_config() reads it before taking the lock. Starting at 0 makes the first
    // message check the file.
    std::atomic<time_t> last_ltime_{0};
    bool alloc_console_ = false;
};

// A macro because va_start must run in the function that has the "..."; it relies on the parameter
// before that being named fmt.
#define VEXLELOG_FORMAT_CALL(lvl, flush_after)          \
    va_list ap;                                          \
    va_start(ap, fmt);                                   \
    format_and_write(lvl, flush_after, fmt, ap);         \
    va_end(ap)

template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::vexlelog_error(const char* fmt, ...) {
    // Errors and warnings ask for a flush at once, so they have left the stream buffer if the
    // process crashes next. Info, debug and trace pass false.
    VEXLELOG_FORMAT_CALL(lgl_error, true);
}
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::vexlelog_warn(const char* fmt, ...) {
    VEXLELOG_FORMAT_CALL(lgl_warning, true);
}
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::vexlelog_info(const char* fmt, ...) {
    VEXLELOG_FORMAT_CALL(lgl_info, false);
}
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::vexlelog_debug(const char* fmt, ...) {
    VEXLELOG_FORMAT_CALL(lgl_debug, false);
}
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::vexlelog_trace(const char* fmt, ...) {
    VEXLELOG_FORMAT_CALL(lgl_trace, false);
}
#undef VEXLELOG_FORMAT_CALL

// A level that is off costs no formatting, but its empty message still goes to vexlelog_msg_i(),
// whose check_config() can notice a changed file. Longer text is cut to 20479 bytes. This buffer
// and the one in vexlelog_msg_i() share the stack, about 40 KB together.
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::format_and_write(VEXLELOG_LEVEL lvl, bool flush_after,
                                                      const char* fmt, va_list ap) {
    if (config_.output() == 0) return;
    char buf[VEXLELOG_MAXMSGLEN];
    buf[0] = '\0';
    if ((config_.level() & lvl) && fmt) std::vsnprintf(buf, sizeof buf, fmt, ap);
    vexlelog_msg_i(nullptr, lvl, lgs_default, buf);
    if (flush_after) flush();
}

// setlocale() acts on the whole process, not on this logger alone. An empty setting or "skip"
// leaves the locale as it is, "null" only queries it and so changes nothing, and "empty" takes it
// from the environment.
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::apply_locale() {
    const std::string loc = config_.locale();
    if (loc.empty() || loc == "skip") return;
    if (loc == "null")
        ::setlocale(LC_ALL, nullptr);
    else if (loc == "empty")
        ::setlocale(LC_ALL, "");
    else
        ::setlocale(LC_ALL, loc.c_str());
}

template <class IO, class LOCK, class CFG>
int VexleLog_Impl_T<IO, LOCK, CFG>::open(const CFG* cfg, VexleLog_IO* io, void*) {
    // Ends the earlier session first, while config_ still holds the title and style its trailer
    // needs and the old lock still exists.
    close();
    if (io && io->config()) config_.set(io->config());
    // A given cfg replaces whatever was taken from io. The settings must be final before the lock
    // is made, as its name is built from the title.
    if (cfg) config_ = *cfg;
    apply_locale();

    if (!io || !io->mutex()) {
        // The title "Running Information" gives "Tavo_VexleLogger_Mutex_Running_Information";
        // loggers with the same title ask for the same name.
        std::string name = std::string("Tavo_VexleLogger_Mutex_") + config_.title();
        for (char& c : name)
            if (c == ' ') c = '_';
        LOCK* own = new LOCK();
        const int rc = own->open(name.c_str());
        if (rc != 0)
            std::printf("VexleLog_Impl_T::open open lock name %s failed, error = %d.\n",
                        name.c_str(), rc);
        lock_ = own;
        call_delete_lock_ = true;
    } else {
        lock_ = io->mutex();
        call_delete_lock_ = false;
    }

    // Without the file bit the lock is ready but vexlelog_io_ stays null. If check_config() turns
    // the bit on later, lines reach no file until the next open().
    if (!(config_.output() & lgo_file)) return 0;
    VexleLog_Mutex_Guard<VexleLog_Mutex> guard(lock_);
    if (io) {
        vexlelog_io_ = io;
        call_delete_io_ = false;
        return 0;
    }
    IO* file = new IO();
    file->mutex(lock_);
    // Set before the file is opened, so that after a failed open close() still finds the object
    // and deletes it.
    vexlelog_io_ = file;
    call_delete_io_ = true;

    char folder[TAVO_VEXLELOG::MAX_PATH_LEN + 1];
    TAVO_VEXLELOG::pathname_to_path(folder, config_.file_name(), '/');
    if (folder[0]) TAVO_VEXLELOG::create_directory(folder, false, true);

    const int rc = file->open(config_.file_name(), lock_, config_.mode(), nullptr);
    if (rc != 0) return rc;
    if (config_.has_head()) write_head(true);
    // Hands over the address of this logger's own settings, not a copy, so the file must not
    // outlive the logger; close() deletes it first.
    file->config(&config_);
    return 0;
}

// A second call finds both pointers null and does nothing. The guard sits inside the first block
// so that the lock is released before it is closed and deleted.
template <class IO, class LOCK, class CFG>
int VexleLog_Impl_T<IO, LOCK, CFG>::close() {
    if (vexlelog_io_) {
        VexleLog_Mutex_Guard<VexleLog_Mutex> guard(lock_);
        if (call_delete_io_) {
            if (config_.has_head()) write_tail(true);
            vexlelog_io_->close();
            delete vexlelog_io_;
        }
        vexlelog_io_ = nullptr;
    }
    if (lock_ && call_delete_lock_) {
        lock_->close(false);
        delete lock_;
    }
    lock_ = nullptr;
    call_delete_lock_ = false;
    return 0;
}

// The gap must exceed 10 seconds: after a check at second 100, a message at 110 skips and one at
// 111 checks. This test takes no lock, so two threads can both pass it and then check in turn.
template <class IO, class LOCK, class CFG>
int VexleLog_Impl_T<IO, LOCK, CFG>::check_config() {
    const time_t now = std::time(nullptr);
    if (now - last_ltime_.load() <= VEXLELOG_CFGCHECK_TIME) return 0;
    {
        VexleLog_Mutex_Guard<VexleLog_Mutex> guard(lock_);
        if (config_.config_changed()) {
            // The file is read into a copy and only four settings are taken over. File name, size
            // limit and the rest keep their values, so they still match the file that is open.
            CFG fresh = config_;
            fresh.read_config(nullptr, nullptr);
            config_.output(fresh.output());
            config_.level(fresh.level());
            config_.flush_always(fresh.flush_always());
            config_.style(fresh.style());
        }
    }
    last_ltime_ = now;
    return 0;
}

// The line is built once; the file may get it encrypted or widened, while the console gets it
// plain. The console write comes after the lock is released, so two threads' lines can appear
// there in another order than in the file.
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::vexlelog_msg_i(const char* subject, VEXLELOG_LEVEL lvl,
                                                    int style, const char* msg) {
    check_config();
    if (style == lgs_default) style = config_.style();
    if (config_.output() == 0 || !(config_.level() & lvl) || !config_.is_output(msg, subject))
        return;
    if (!msg) msg = "";

    // Prefix (at most ~90 bytes), message and line end, without the heap.
    char line[VEXLELOG_MAXMSGLEN + 128];
    size_t len = 0;
    auto add = [&](const char* fmt, auto... args) {
        if (len < sizeof line) {
            // snprintf() returns the length it wanted, not what it wrote, so len grows by at most
            // the room left less one. It stays below sizeof line and the text stays terminated
            // even if a part does not fit.
            const int n = std::snprintf(line + len, sizeof line - len, fmt, args...);
            if (n > 0) len += std::min(static_cast<size_t>(n), sizeof line - len - 1);
        }
    };
    char tm[TAVO_VEXLELOG::TIME_BUF_LEN];
    // The long time wins when both bits are set, as in lgs_all. lgs_none (256) has none of the
    // bits tested here, so the message goes out bare, without even an added line end.
    if (style & lgs_time)
        add("[%s]", cur_time(tm, false, false));
    else if (style & lgs_time_hms)
        add("[%s]", cur_time(tm, false, true));
    if (style & lgs_level) add("[%s]", level_str(lvl));
    if (style & lgs_precessid) add("[Px%04x]", static_cast<unsigned>(TAVO_VEXLELOG::getpid()));
    if (style & lgs_threadid)
        add("[Tx%04x]", static_cast<unsigned>(TAVO_VEXLELOG::thr_self() & 0xffffffffUL));
    if ((style & lgs_subject) && subject) add("[%-8.8s]", subject);
    if (len > 0) add("%s", " ");
    add("%.*s", VEXLELOG_MAXMSGLEN - 1, msg);
    if ((style & lgs_crlf) && (len == 0 || (line[len - 1] != '\n' && line[len - 1] != '\r')))
        add("%s", "\n");

    if (config_.output() & lgo_file) {
        VexleLog_Mutex_Guard<VexleLog_Mutex> guard(lock_);
        try {
            if (vexlelog_io_) {
                // A line that fits exactly stays: with a limit of 10485760 and 10485700 bytes in
                // the file, 60 more are written, while 61 rotate first.
                if (vexlelog_io_->handle() && vexlelog_io_->size() + len > config_.max_size())
                    back_file();
                if (config_.encrypt()) {
                    // The closing zero byte is written unmixed and ends the record. The write
                    // needs an explicit length, since a byte equal to the key becomes zero and
                    // would cut a text write short.
                    std::vector<char> mixed(line, line + len + 1);  // with the zero byte
                    encrypt(mixed.data(), static_cast<int>(len));
                    vexlelog_io_->write(mixed.data(), static_cast<int>(len + 1));
                } else if (config_.charset() == lgc_wchar) {
                    vexlelog_io_->write(TAVO_VEXLELOG::char2wchar(line).c_str());
                } else {
                    vexlelog_io_->write(line);
                }
                if (config_.flush_always()) vexlelog_io_->flush();
            }
        } catch (...) {
            // A failure such as running out of memory during a conversion must not unwind into the
            // code that logs. The console copy still follows.
            std::printf("\nVexleLog_Impl_T<IO, LOCK, CFG>::vexlelog_msg_i catch exception CATCHED.\n");
        }
    }
    // The console copy stays narrow whatever the charset: a wide write would
    // change the orientation of the host process's stdout for good.
    if ((config_.output() & lgo_console) && (config_.console_level() & lvl))
        std::fputs(line, stdout);
}

// Bytes go straight to the output, with no level test, prefix or rotation. The caller's data is
// const, so encryption works on a copy. Returns -1 without an output, else the output's own
// result.
template <class IO, class LOCK, class CFG>
int VexleLog_Impl_T<IO, LOCK, CFG>::write(const void* data, int len) {
    VexleLog_Mutex_Guard<VexleLog_Mutex> guard(lock_);
    if (!vexlelog_io_) return -1;
    if (!config_.encrypt()) return vexlelog_io_->write(data, len);
    std::vector<char> scratch(static_cast<const char*>(data), static_cast<const char*>(data) + len);
    encrypt(scratch.data(), len);
    return vexlelog_io_->write(scratch.data(), len);
}

template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::write_bound(char c) {
    if (!vexlelog_io_ || !vexlelog_io_->handle()) return;
    VexleLog_Mutex_Guard<VexleLog_Mutex> guard(lock_);
    std::string rule(80, c);
    rule += '\n';
    write_block(rule.c_str());
}

// Writes a header or trailer block; called with the lock held.
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::write_block(const char* text) {
    if (!vexlelog_io_) return;
    if (config_.charset() == lgc_wchar)
        vexlelog_io_->write(TAVO_VEXLELOG::char2wchar(text).c_str());
    else
        vexlelog_io_->write(text);
    vexlelog_io_->flush();
}

// `new_file` prints "Created" even when open() appends to a log that already has lines; after a
// rotation it is "Continued". Text past 2047 bytes is cut.
template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::write_head(bool new_file) {
    if (config_.style() == lgs_none) return;
    const std::string app = TAVO_VEXLELOG::mod_path_name(nullptr);
    std::string mod = TAVO_VEXLELOG::mod_path_name(config_.module());
    if (mod == app) mod.clear();
    const std::string app_time = app.empty() ? " " : TAVO_VEXLELOG::file_mtime_str(app.c_str());
    const std::string mod_time = mod.empty() ? " " : TAVO_VEXLELOG::file_mtime_str(mod.c_str());
    const std::string version = TAVO_VEXLELOG::mod_version(mod.empty() ? app.c_str() : mod.c_str());
    char tm[TAVO_VEXLELOG::TIME_BUF_LEN];
    const int pid = TAVO_VEXLELOG::getpid();
    char block[2048];
    std::snprintf(block, sizeof block,
                  "=============================================================\n"
                  "\tQuorvel vexlelog file\n"
                  "\tSubject :    %s\n"
                  "\t%s-Time :    %s\n"
                  "\tApplication: %s %s\n"
                  "\tModule:      %s %s\n"
                  "\tPID: %d (0x%04x) Version: %s\n"
                  "=============================================================\n",
                  config_.title(), new_file ? "Created" : "Continued", cur_time(tm, false, false),
                  app.c_str(), app_time.c_str(), mod.c_str(), mod_time.c_str(), pid,
                  static_cast<unsigned>(pid), version.c_str());
    write_block(block);
}

template <class IO, class LOCK, class CFG>
void VexleLog_Impl_T<IO, LOCK, CFG>::write_tail(bool end_file) {
    if (config_.style() == lgs_none) return;
    char tm[TAVO_VEXLELOG::TIME_BUF_LEN];
    const int pid = TAVO_VEXLELOG::getpid();
    char block[1024];
    std::snprintf(block, sizeof block,
                  "=============================================================\n"
                  "\t%s %s-Time: %s\n"
                  "\tPID: %d (0x%04x)\n"
                  "=============================================================\n",
                  config_.title(), end_file ? "End" : "Continue", cur_time(tm, false, false), pid,
                  static_cast<unsigned>(pid));
    write_block(block);
}

// The order matters: the trailer goes into the old file, backup() moves that file and opens a new
// one, and the header then lands in the new one. With overwrite the target is the file's own path,
// which VexleLog_IO_FILE::backup() empties in place, trailer included.
template <class IO, class LOCK, class CFG>
int VexleLog_Impl_T<IO, LOCK, CFG>::back_file() {
    if (!vexlelog_io_) return -1;
    const std::string file = config_.file_name();
    const std::string target = config_.overwrite() ? file : TAVO_VEXLELOG::rotation_target(file);
    TAVO_VEXLELOG::prune_rotated(file, config_.max_count());
    if (config_.has_head()) write_tail(false);
    const int rc = vexlelog_io_->backup(target.c_str());
    if (config_.has_head()) write_head(false);
    return rc;
}
