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

// Creates "<before><after>" for writing, or "<before>-2<after>",
// "<before>-3<after>"... when that exists, never replacing a file. The name
// chosen is left in `path`. Returns the descriptor, -1 when none could be
// created (the path is then empty).
int open_new_file(char* path, std::size_t size, const char* before, const char* after);

}  // namespace crash
}  // namespace wenlora
