/*
 * Answers questions about processes from /proc and ends them by signal. find() narrows the entries
 * by number, owner and liveness before it compares the program, and end() uses gone() both before
 * it signals and while it waits. Nothing is cached, so an answer holds only for the moment it was
 * read.
 */
#include "process_table.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <thread>

#include "text_toolkit.h"

namespace process_table {
namespace {

std::string procPath(pid_t pid, const char* what) { return "/proc/" + std::to_string(pid) + "/" + what; }

std::string executableOf(pid_t pid) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(procPath(pid, "exe").c_str(), buffer, sizeof buffer - 1);
    // readlink adds no terminator, so its return value sets the length. A failure gives an empty
    // string, which equals no absolute path.
    if (n <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

std::vector<std::string> commandLineOf(pid_t pid) {
    std::ifstream in(procPath(pid, "cmdline"), std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

bool runs(pid_t pid, const std::string& program) {
    if (executableOf(pid) == program) return true;
    const std::vector<std::string> args = commandLineOf(pid);
    // "/bin/sh /opt/.../program": a script names itself right after its interpreter.
    for (size_t i = 0; i < args.size() && i < 2; ++i) {
        if (args[i] == program) return true;
    }
    return false;
}

}  // namespace

std::vector<pid_t> find(const std::string& program, uid_t uid) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    const pid_t self = ::getpid();
    while (struct dirent* entry = ::readdir(proc)) {
        pid_t pid = 0;
        if (!textkit::parseInt(entry->d_name, &pid) || pid <= 0 || pid == self) continue;
        struct stat st;
        // A process that ended since readdir fails the stat and is skipped like one of another
        // user.
        if (::stat(("/proc/" + std::string(entry->d_name)).c_str(), &st) != 0 || st.st_uid != uid) continue;
        if (!gone(pid) && runs(pid, program)) found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

std::string environmentValue(pid_t pid, const std::string& name) {
    std::ifstream in(procPath(pid, "environ"), std::ios::binary);
    const std::string prefix = name + "=";
    std::string entry;
    while (std::getline(in, entry, '\0')) {
        // With the "=" in the prefix, looking up DISPLAY does not match an entry such as
        // "DISPLAY_2=x".
        if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
    }
    return std::string();
}

bool gone(pid_t pid) {
    std::ifstream in(procPath(pid, "stat"));
    std::string line;
    if (!std::getline(in, line)) return true;
    // "pid (comm) S ...": the state follows the last ")", as comm may hold one.
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return true;
    // In "42 (a) b) S 1" the last ")" is at 8, so the state is read at 10.
    const char state = line[close + 2];
    return state == 'Z' || state == 'X';
}

bool end(pid_t pid, std::chrono::milliseconds grace) {
    if (gone(pid)) return true;
    // kill also fails when the process went away after the check above, which still counts as
    // success.
    if (::kill(pid, SIGTERM) != 0) return gone(pid);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (gone(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    // SIGKILL takes effect with a delay, so up to 50 polls of 20 ms add about a second to the
    // grace.
    for (int i = 0; i < 50; ++i) {
        if (gone(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return gone(pid);
}

}  // namespace process_table
