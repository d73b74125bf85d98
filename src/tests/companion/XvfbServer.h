// A private X server for a test: Xvfb on a display number it picks itself.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Owns one child process: the constructor returns only after the server has written its display
// number or the pipe has closed, and the destructor ends and reaps the child. It cannot be copied,
// as two objects would then kill the same pid.
class XvfbServer {
public:
    XvfbServer() {
        int fds[2];
        // pid_ stays -1 and display_ empty here, so ok() is false and the destructor has nothing
        // to stop.
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                     "320x240x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char c;
        // Reads up to the line feed, so "42\n" gives ":42". If exec fails, the child's exit closes
        // the last write end and the read ends with an empty number.
        std::string number;
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
