// What every crash handler of the tree shares: an alternate signal stack on
// every thread we start (so a stack overflow on any of them still runs the
// handler), one dump at a time when several threads crash together, and
// dump files that never replace an earlier dump.
#pragma once

#include <cstddef>

namespace wenlora {
namespace crash {

// Gives the calling thread an alternate signal stack (with a guard page)
// unless it has one; it is released when the thread ends. Every thread we
// start calls this first thing. Cheap when the thread already has a stack.
void ensure_thread_signal_stack();

// The rest is async-signal-safe, for the handlers themselves.

enum class Claim {
    First,    // this thread writes the dump
    Again,    // the handler faulted on this thread while writing: no second dump
    Another,  // another thread wrote it; waited for it to finish (a few seconds at most)
};
// Called at the start of a handler: at most one thread writes a dump.
Claim claim_dump();
// Called by the writing thread when its dump is complete.
void dump_written();

// Text built in a caller's buffer without allocating, for the handlers.
// What does not fit is cut, and ok() turns false.
class SafeText {
public:
    SafeText(char* buffer, std::size_t size);
    SafeText& add(const char* text);
    // Decimal, with leading zeros up to `min_digits`.
    SafeText& dec(unsigned long long value, int min_digits = 1);
    SafeText& sdec(long long value);
    // "0x" and lower-case hexadecimal digits.
    SafeText& hex(unsigned long long value);
    void clear();
    const char* c_str() const { return buffer_; }
    std::size_t size() const { return length_; }
    bool ok() const { return ok_; }

private:
    void put(char c);
    char* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
    bool ok_ = true;
};

// Creates "<before><after>" for writing, or "<before>-2<after>",
// "<before>-3<after>"... when that exists, never replacing a file. The name
// chosen is left in `path`. Returns the descriptor, -1 when none could be
// created (the path is then empty).
int open_new_file(char* path, std::size_t size, const char* before, const char* after);

}  // namespace crash
}  // namespace wenlora
