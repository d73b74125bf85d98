// Where a logger's lines go: the abstract output and the log file.
#pragma once

#include <cstdio>
#include <string>

#include "vexlelog_cfg.h"
#include "vexlelog_mutex.h"

class VexleLog_IO {
public:
    virtual ~VexleLog_IO() = default;
    virtual int open(const char* fn, VexleLog_Mutex* lock, int mode, void* reserved) = 0;
    virtual int close() = 0;
    virtual int write(const char* text) = 0;
    virtual int write(const wchar_t* text) = 0;
    virtual int write(const void* data, int len) = 0;
    virtual int empty() = 0;
    virtual int flush() = 0;
    virtual unsigned long long size() const = 0;
    virtual int backup(const char* bname) = 0;
    virtual void* handle() = 0;
    virtual VexleLog_Mutex* mutex() = 0;
    virtual void mutex(VexleLog_Mutex* lock) = 0;
    virtual VexleLog_Cfg* config() = 0;
    virtual void config(VexleLog_Cfg* cfg) = 0;
};

// The log file. The file is opened for appending whatever the mode, so no
// mode empties an existing log, and it is created 0600: a log can hold what
// the user typed. The lock it is given is the logger's; the file never takes
// it itself.
class VexleLog_IO_FILE : public VexleLog_IO {
public:
    VexleLog_IO_FILE() = default;
    ~VexleLog_IO_FILE() override { close(); }
    VexleLog_IO_FILE(const VexleLog_IO_FILE&) = delete;
    VexleLog_IO_FILE& operator=(const VexleLog_IO_FILE&) = delete;

    // Modes: 0 "a+t", 1 "a+b", 2 "wt", 3 "wb" (others as 0). In mode 0 a
    // non-empty file that does not end in "\n" gets one. 0 or errno.
    int open(const char* fn, VexleLog_Mutex* lock, int mode, void* reserved) override;
    int close() override;
    int write(const char* text) override;
    int write(const wchar_t* text) override;
    int write(const void* data, int len) override;
    // Truncates the file to 0 bytes; -1 when not open.
    int empty() override;
    int flush() override;
    unsigned long long size() const override;
    // Moves the file to `bname` and opens a fresh one under the old path
    // (mode 0). An existing `bname` is never replaced. When `bname` is the
    // file's own path the file is emptied in place instead.
    int backup(const char* bname) override;
    void* handle() override { return file_; }
    VexleLog_Mutex* mutex() override { return lock_; }
    void mutex(VexleLog_Mutex* lock) override { lock_ = lock; }
    VexleLog_Cfg* config() override { return cfg_; }
    void config(VexleLog_Cfg* cfg) override { cfg_ = cfg; }

private:
    FILE* file_ = nullptr;
    std::string fn_;
    VexleLog_Mutex* lock_ = nullptr;
    VexleLog_Cfg* cfg_ = nullptr;
};

class VexleLog_Uni_Type : public VexleLog_IO_FILE {};
