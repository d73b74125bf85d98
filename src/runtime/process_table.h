// Finding and ending processes of one program, for the panel keep-alive.
// Works on /proc; only processes of the given user are ever touched.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace process_table {

// Processes of user `uid` running exactly `program` (an absolute path): the
// executable they run, or the program their command line starts with (a
// script run by its interpreter). The calling process is never listed.
std::vector<pid_t> find(const std::string& program, uid_t uid);

// The value of `name` in the environment `pid` was started with; empty when
// it has none or the environment cannot be read.
std::string environmentValue(pid_t pid, const std::string& name);

// Asks `pid` to end (SIGTERM), waits up to `grace` for it to go, then ends
// it (SIGKILL). True when it is gone afterwards.
bool end(pid_t pid, std::chrono::milliseconds grace);

// The process has ended (gone, or a zombie waiting for its parent).
bool gone(pid_t pid);

}  // namespace process_table
