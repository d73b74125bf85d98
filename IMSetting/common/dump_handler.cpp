#include "dump_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "crash_support.h"
#include "dump_file_name.h"
#include "dumptool.h"

namespace {

constexpr int kMaxFrames = 100;

// Filled by installDumpHandler() before the handler can run; plain storage,
// so nothing is constructed or allocated at crash time.
char g_folder[PATH_MAX];
long g_utcOffset;

void endBySignal(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);  // delivered when the handler returns
}

}  // namespace

void dump_handler(int signal) {
    // Several threads crashing at once: one writes, the others wait for its
    // file to be whole before the process ends.
    if (wenlora::crash::claim_dump() != wenlora::crash::Claim::First) {
        endBySignal(signal);
        return;
    }
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    char stem[PATH_MAX + 32];
    char path[PATH_MAX + 64];
    if (count > 0 && g_folder[0] &&
        dump_name::stem(stem, sizeof stem, g_folder, static_cast<long long>(::time(nullptr)) + g_utcOffset)) {
        const int fd = wenlora::crash::open_new_file(path, sizeof path, stem, dump_name::kSuffix);
        if (fd >= 0) {
            ::backtrace_symbols_fd(frames, count, fd);
            ::fsync(fd);
            ::close(fd);
        }
    }
    wenlora::crash::dump_written();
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

    wenlora::crash::ensure_thread_signal_stack();

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = dump_handler;
    // Not reset on delivery: a second thread crashing meanwhile must wait
    // for the first dump, not end the process by the default action.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGSEGV, &action, nullptr) == 0;
}
