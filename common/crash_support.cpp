#include "crash_support.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace wenlora {
namespace crash {

namespace {

constexpr size_t kSignalStackSize = 64 * 1024;

// One per thread that needed a stack; the destructor runs at thread exit.
class ThreadSignalStack {
public:
    ThreadSignalStack() {
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        const size_t total = kSignalStackSize + page;
        void* memory = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return;
        // The lowest page stays unmapped for use: a handler that overruns
        // its stack faults instead of writing over other memory.
        ::mprotect(memory, page, PROT_NONE);
        stack_t ours;
        ours.ss_sp = static_cast<char*>(memory) + page;
        ours.ss_size = kSignalStackSize;
        ours.ss_flags = 0;
        if (::sigaltstack(&ours, nullptr) != 0) {
            ::munmap(memory, total);
            return;
        }
        memory_ = memory;
        size_ = total;
        stack_ = ours.ss_sp;
    }
    ~ThreadSignalStack() {
        if (!memory_) return;
        stack_t current;
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == stack_ && !(current.ss_flags & SS_ONSTACK)) {
            stack_t off;
            off.ss_sp = nullptr;
            off.ss_size = 0;
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
            ::munmap(memory_, size_);
        }
    }
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

private:
    void* memory_ = nullptr;
    size_t size_ = 0;
    void* stack_ = nullptr;
};

volatile sig_atomic_t g_writer_tid;  // thread writing the dump, 0 when none yet
volatile sig_atomic_t g_written;

struct Text {
    char* out;
    size_t size;
    size_t len;
    bool ok;

    void add(const char* s) {
        while (s && *s) {
            if (len + 1 >= size) {
                ok = false;
                return;
            }
            out[len++] = *s++;
        }
        out[len] = '\0';
    }
    void number(unsigned n) {
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n && count < 12);
        char reversed[13];
        for (int i = 0; i < count; ++i) reversed[i] = digits[count - 1 - i];
        reversed[count] = '\0';
        add(reversed);
    }
};

}  // namespace

void ensure_thread_signal_stack() {
    stack_t current;
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    thread_local ThreadSignalStack stack;
    (void)stack;
}

Claim claim_dump() {
    const sig_atomic_t self = static_cast<sig_atomic_t>(::syscall(SYS_gettid));
    const sig_atomic_t writer = __sync_val_compare_and_swap(&g_writer_tid, 0, self);
    if (writer == 0) return Claim::First;
    if (writer == self) return Claim::Again;
    // Bounded: a writer stuck in the unwinder must not keep the process alive.
    for (int i = 0; i < 1000 && !g_written; ++i) {
        struct timespec pause = {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return Claim::Another;
}

void dump_written() { g_written = 1; }

int open_new_file(char* path, size_t size, const char* before, const char* after) {
    for (unsigned attempt = 1; attempt < 1000; ++attempt) {
        Text name{path, size, 0, true};
        name.add(before);
        if (attempt > 1) {
            name.add("-");
            name.number(attempt);
        }
        name.add(after);
        if (!name.ok) break;
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    if (size > 0) path[0] = '\0';
    return -1;
}

}  // namespace crash
}  // namespace wenlora
