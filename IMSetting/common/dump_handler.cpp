#include "dump_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "dump_file_name.h"
#include "dumptool.h"

namespace {

constexpr int kMaxFrames = 100;
constexpr size_t kAltStackSize = 64 * 1024;

// Filled by installDumpHandler() before the handler can run; plain storage,
// so nothing is constructed or allocated at crash time.
char g_folder[PATH_MAX];
long g_utcOffset;
alignas(16) char g_altStack[kAltStackSize];

void endBySignal(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);  // delivered when the handler returns
}

}  // namespace

void dump_handler(int signal) {
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    char path[PATH_MAX + 64];
    if (count > 0 && g_folder[0] &&
        dump_name::format(path, sizeof path, g_folder, static_cast<long long>(::time(nullptr)) + g_utcOffset)) {
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::backtrace_symbols_fd(frames, count, fd);
            ::fsync(fd);
            ::close(fd);
        }
    }
    endBySignal(signal);
}

bool installDumpHandler() {
    const std::string folder = DumpTool::getInstance()->getDumpFilePath();
    const size_t n = folder.size() < sizeof g_folder - 1 ? folder.size() : sizeof g_folder - 1;
    std::memcpy(g_folder, folder.data(), n);
    g_folder[n] = '\0';

    const time_t now = ::time(nullptr);
    struct tm local;
    if (::localtime_r(&now, &local)) g_utcOffset = local.tm_gmtoff;

    // The first backtrace() loads the unwinder, which allocates.
    void* warmUp[2];
    ::backtrace(warmUp, 2);

    stack_t current;
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE)) {
        stack_t ours;
        ours.ss_sp = g_altStack;
        ours.ss_size = kAltStackSize;
        ours.ss_flags = 0;
        ::sigaltstack(&ours, nullptr);
    }

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = dump_handler;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGSEGV, &action, nullptr) == 0;
}
