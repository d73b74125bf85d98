/*
 * Gives crash handlers their shared tools. A thread gets its alternate stack ahead of time,
 * because mapping memory and arranging its release at thread exit belong outside a handler. Inside
 * one, claim_dump() picks the single writer by an atomic swap of its thread id, and dump_written()
 * lets the waiting threads go on. SafeText builds text in memory the caller supplies, and
 * open_new_file() uses it to try numbered names.
 */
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
        // Set only once the stack is registered, so a null memory_ tells the destructor that there
        // is nothing to release.
        memory_ = memory;
        size_ = total;
        stack_ = ours.ss_sp;
    }
    ~ThreadSignalStack() {
        if (!memory_) return;
        stack_t current;
        // The memory is unmapped only if this stack is still the registered one and no handler is
        // running on it. The kernel must forget the stack before its memory goes.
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

}  // namespace

void ensure_thread_signal_stack() {
    stack_t current;
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    // The constructor runs when a thread first gets here, so a failed attempt is not repeated by
    // later calls on that thread.
    thread_local ThreadSignalStack stack;
    (void)stack;
}

Claim claim_dump() {
    const sig_atomic_t self = static_cast<sig_atomic_t>(::syscall(SYS_gettid));
    // The swap returns the old value: 0 means this thread won, its own id means the handler
    // faulted while dumping.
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

SafeText::SafeText(char* buffer, size_t size) : buffer_(buffer), capacity_(size) {
    if (capacity_ > 0) buffer_[0] = '\0';
    ok_ = capacity_ > 0;
}

void SafeText::put(char c) {
    // One byte is kept for the terminator: a buffer of 4 takes 3 characters and drops the fourth.
    if (length_ + 1 >= capacity_) {
        ok_ = false;
        return;
    }
    buffer_[length_++] = c;
    buffer_[length_] = '\0';
}

SafeText& SafeText::add(const char* text) {
    while (text && *text) put(*text++);
    return *this;
}

SafeText& SafeText::dec(unsigned long long value, int min_digits) {
    // Digits are collected lowest first and put in reverse: 7 with min_digits 2 is stored as 7, 0
    // and comes out as 07.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 24);
    while (n < min_digits && n < 24) digits[n++] = '0';
    while (n > 0) put(digits[--n]);
    return *this;
}

SafeText& SafeText::sdec(long long value) {
    if (value >= 0) return dec(static_cast<unsigned long long>(value));
    put('-');
    // Adding 1 before negating keeps the smallest value from overflowing: -5 becomes 4, then 5.
    return dec(static_cast<unsigned long long>(-(value + 1)) + 1);
}

SafeText& SafeText::hex(unsigned long long value) {
    static const char kDigits[] = "0123456789abcdef";
    char digits[16];
    int n = 0;
    do {
        digits[n++] = kDigits[value & 0xf];
        value >>= 4;
    } while (value);
    add("0x");
    while (n > 0) put(digits[--n]);
    return *this;
}

void SafeText::clear() {
    length_ = 0;
    if (capacity_ > 0) buffer_[0] = '\0';
}

int open_new_file(char* path, size_t size, const char* before, const char* after) {
    for (unsigned attempt = 1; attempt < 1000; ++attempt) {
        SafeText name(path, size);
        name.add(before);
        if (attempt > 1) name.add("-").dec(attempt);
        name.add(after);
        if (!name.ok()) break;
        // O_EXCL makes the existence test and the creation one step, so two processes cannot take
        // the same name.
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    if (size > 0) path[0] = '\0';
    return -1;
}

}  // namespace crash
}  // namespace wenlora
