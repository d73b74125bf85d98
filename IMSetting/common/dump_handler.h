// The crash handler of the Qt programs. On SIGSEGV it writes the crashing
// thread's call stack, one symbol line per frame (at most 100), into the
// crash folder of DumpTool as "<folder>/<YYYYMMDDhhmmss>_dump" (see
// dump_file_name.h; a dump never replaces another), then lets the signal end
// the process, so whoever started the program sees the crash. When several
// threads crash at once, the first writes its dump whole and the others wait.
//
// Start-up order: DumpTool::getInstance()->setAppName(<program>), then
// installDumpHandler(), then the application object.
#pragma once

// Takes the crash folder from DumpTool and the local time zone's offset now,
// prepares the unwinder and an alternate signal stack (so even a stack
// overflow is written) and installs dump_handler for SIGSEGV. False when the
// handler could not be installed.
bool installDumpHandler();

// The handler itself. Only async-signal-safe calls: it never blocks, even
// when the crash happened inside the allocator or a stream. Without
// installDumpHandler() before it knows no folder and writes nothing.
void dump_handler(int signal);
