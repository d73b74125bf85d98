#include "crash_handler.h"

#include "civil_time.h"
#include "crash_support.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace wenlora {
namespace crash {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;

// Everything below is written by install() before a crash can use it, and
// only read inside the handler. Plain zero-initialised storage: no
// constructor runs when the library is loaded.
char g_folder[PATH_MAX];
char g_prefix[64];
char g_program[128];
long g_utc_offset;  // seconds east of UTC when install() ran
struct sigaction g_previous[NSIG];
bool g_installed;

// One line of the dump, built without allocating.
struct Line : SafeText {
    char storage[512];
    Line() : SafeText(storage, sizeof storage) {}
};

void write_all(int fd, const char* data, size_t len) {
    while (len > 0) {
        const ssize_t n = ::write(fd, data, len);
        if (n <= 0) return;
        data += n;
        len -= static_cast<size_t>(n);
    }
}

void write_line(int fd, const Line& line) { write_all(fd, line.c_str(), line.size()); }

const char* signal_name(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "?";
    }
}

// "YYYYMMDDhhmmss" of the local time now, from the offset taken at install.
void append_timestamp(Line& line) {
    const CivilTime t = civilTimeOf(static_cast<long long>(::time(nullptr)) + g_utc_offset);
    line.dec(static_cast<unsigned long long>(t.year), 4).dec(t.month, 2).dec(t.day, 2);
    line.dec(t.hour, 2).dec(t.minute, 2).dec(t.second, 2);
}

void write_registers(int fd, void* context) {
    if (!context) return;
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
    Line line;
    line.add("registers:\n");
#if defined(__x86_64__)
    static const struct {
        const char* name;
        int index;
    } regs[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX},
                {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
                {"rdi", REG_RDI}, {"r8", REG_R8},   {"r9", REG_R9},   {"r10", REG_R10},
                {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
                {"r15", REG_R15}, {"eflags", REG_EFL}};
    for (const auto& r : regs) {
        line.add("  ").add(r.name).add(" ").hex(static_cast<unsigned long long>(
                                                uc->uc_mcontext.gregs[r.index])).add("\n");
        write_line(fd, line);
        line.clear();
    }
#elif defined(__aarch64__)
    line.add("  pc ").hex(uc->uc_mcontext.pc).add("\n  sp ").hex(uc->uc_mcontext.sp).add("\n");
    write_line(fd, line);
    for (int i = 0; i < 31; ++i) {
        line.clear();
        line.add("  x").dec(static_cast<unsigned>(i)).add(" ").hex(uc->uc_mcontext.regs[i]).add("\n");
        write_line(fd, line);
    }
#else
    line.add("  (not available on this architecture)\n");
    write_line(fd, line);
#endif
}

void copy_file(int fd, const char* path) {
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(in, buf, sizeof buf)) > 0) write_all(fd, buf, static_cast<size_t>(n));
    ::close(in);
}

void write_dump(int sig, siginfo_t* info, void* context) {
    Line stem;
    char path[sizeof stem.storage + 16];
    int fd = -1;
    if (g_folder[0]) {
        stem.add(g_folder).add(g_prefix).add("_");
        append_timestamp(stem);
        // A second crash in the same second gets a name of its own.
        fd = open_new_file(path, sizeof path, stem.c_str(), ".dmp");
    }
    const int out = fd >= 0 ? fd : STDERR_FILENO;

    Line line;
    line.add("crash of ").add(g_program[0] ? g_program : "(unnamed program)").add("\n");
    line.add("signal: ").dec(static_cast<unsigned>(sig)).add(" (").add(signal_name(sig)).add(")\n");
    line.add("code: ").sdec(info ? info->si_code : 0).add("\n");
    line.add("address: ").hex(info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0);
    line.add("\npid: ").dec(static_cast<unsigned>(::getpid()));
    line.add("\nthread: ").dec(static_cast<unsigned long long>(::syscall(SYS_gettid)));
    line.add("\ntime: ");
    append_timestamp(line);
    line.add("\n");
    write_line(out, line);

    write_registers(out, context);

    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    write_all(out, "backtrace:\n", 11);
    ::backtrace_symbols_fd(frames, count, out);

    write_all(out, "memory map:\n", 12);
    copy_file(out, "/proc/self/maps");

    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
        Line note;
        note.add(g_program).add(": crashed with ").add(signal_name(sig)).add(", dump written to ");
        note.add(path).add("\n");
        write_line(STDERR_FILENO, note);
    }
}

// Hands the signal on: the handler installed before ours, or the default
// action, which ends the process with this signal.
void pass_on(int sig) {
    struct sigaction previous = g_previous[sig];
    if (previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
    ::sigaction(sig, &previous, nullptr);
    // The signal is blocked while its handler runs: it is delivered again,
    // with the restored action, when this handler returns.
    ::raise(sig);
}

void on_crash(int sig, siginfo_t* info, void* context) {
    // One dump per process: a thread crashing while another writes waits
    // for that dump to be whole before the process goes.
    if (claim_dump() == Claim::First) {
        write_dump(sig, info, context);
        dump_written();
    }
    pass_on(sig);
}

void copy_text(char* dst, size_t size, const std::string& src) {
    const size_t n = src.size() < size - 1 ? src.size() : size - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

}  // namespace

bool install(const std::string& folder, const std::string& prefix, const std::string& program) {
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    copy_text(g_folder, sizeof g_folder, dir);
    copy_text(g_prefix, sizeof g_prefix, prefix);
    copy_text(g_program, sizeof g_program, program);

    const time_t now = ::time(nullptr);
    struct tm local;
    if (::localtime_r(&now, &local)) g_utc_offset = local.tm_gmtoff;

    if (g_installed) return true;

    // The first backtrace() loads the unwinder, which allocates: do it now
    // rather than in the handler.
    void* warm_up[2];
    ::backtrace(warm_up, 2);
    ensure_thread_signal_stack();

    bool ok = true;
    for (int sig : kSignals) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = on_crash;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        if (::sigaction(sig, &action, &g_previous[sig]) != 0) ok = false;
    }
    g_installed = true;
    return ok;
}

}  // namespace crash
}  // namespace wenlora
