// The process's last words: a handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL
// and SIGABRT that writes one text dump file (signal, faulting address,
// registers, backtrace, memory map) and then lets the signal take its course,
// so the process still dies by it (or the handler that was installed before
// ours runs, e.g. the host program's own crash report).
//
// Everything the handler needs (folder, file name prefix, time-zone offset)
// is prepared by install(); inside the handler only async-signal-safe calls
// are made: no malloc, no stdio, no localtime, no locks, no fork or exec.
#pragma once

#include <string>

namespace wenlora {
namespace crash {

// Installs the handler. Dumps are written to `folder` (created by the caller;
// a trailing "/" is optional) as "<prefix>_<YYYYMMDDhhmmss>.dmp", or
// "<prefix>_<YYYYMMDDhhmmss>-2.dmp" and so on when a dump of that second
// exists (no dump replaces another); when the folder is empty or not
// writable the dump goes to standard error instead. When several threads
// crash at once, one writes its dump whole and the others wait for it.
// The installing thread gets an alternate signal stack; every other thread
// we start takes one with ensure_thread_signal_stack() (crash_support.h).
// `program` names the process in the dump. Calling it again updates the
// folder, prefix and program and keeps the handler. Returns false when a
// signal's handler could not be installed.
bool install(const std::string& folder, const std::string& prefix, const std::string& program);

}  // namespace crash
}  // namespace wenlora
