/*
 * Exercises the crash-dump code for real: child processes are forked, crash on purpose and leave a
 * dump, which the parent then finds and reads. The parent does not install the handler itself; it
 * learns of the signal from the child's wait status and of the dump from the file system. In the
 * crash tests TempHome must stand before the fork, because the child's dump folder lies under it.
 * Other tests check the folders, the naming of dump files and the home-directory look-up.
 */
#include "dumptool.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <regex>
#include <thread>

#include "BoostThreadEx.h"
#include "crash_support.h"

#include "temp_home.h"
#include "tools.h"

using wenlora::testing::TempDir;
using wenlora::testing::TempHome;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

// A folder that cannot be opened gives an empty list, so a missing dump shows up as a count of 0
// in the callers. The order is whatever readdir gives, which is why they insist on exactly one
// name before using files[0].
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

TEST(DumpTool, MakePath) {
    TempDir dir;
    EXPECT_TRUE(DumpTool::makePath(dir.file("a/b/c")));
    EXPECT_TRUE(DumpTool::isDirExist(dir.file("a/b/c")));
    EXPECT_TRUE(DumpTool::makePath(dir.file("a/b/c"))) << "an existing directory";
    writeFile(dir.file("file"), "x");
    EXPECT_FALSE(DumpTool::makePath(dir.file("file"))) << "an existing regular file";
    EXPECT_FALSE(DumpTool::makePath(dir.file("file/sub")));
    EXPECT_FALSE(DumpTool::makePath(""));
}

TEST(DumpTool, FolderFollowsHomeAndTheProgramName) {
    TempHome home;
    DumpTool* tool = DumpTool::getInstance();
    EXPECT_EQ(tool, DumpTool::getInstance());
    // The tool is one object for the whole process, so the name is set here rather than assumed;
    // an empty one selects the "inputmethod" folder.
    tool->setAppName("");
    EXPECT_EQ(tool->getDumpFilePath(), home.home() + "/.cache/wenlora/dump/inputmethod");
    EXPECT_TRUE(DumpTool::isDirExist(tool->getDumpFilePath()));
    tool->setAppName("wenlora-setting");
    EXPECT_EQ(tool->getDumpFilePath(), home.home() + "/.cache/wenlora/dump/wenlora-setting")
        << "a second name replaces the first instead of being appended";
}

// Runs `crash` in a child with the crash handler installed; returns the
// child's wait status.
int crashInChild(const std::string& program, void (*crash)()) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        DumpTool::getInstance()->setAppName(program);
        // The codes 3 and 4 keep a failed installation apart from a crash that did not kill:
        // either is a normal exit, so WIFSIGNALED is false and the caller prints the status (3
        // shows as 768 on Linux). _exit also keeps the child from running the parent's exit
        // handlers.
        if (!DumpTool::getInstance()->installHandler()) ::_exit(3);
        crash();
        ::_exit(4);  // not reached
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

void segfault() {
    // The pointer is itself volatile, so the compiler cannot assume it is null, and its target is
    // volatile, so the store is not dropped. The write goes to address 0, which the address test
    // looks for.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 42;
}
void abortNow() { ::abort(); }
// Raises the signal instead of dividing: integer division by zero is undefined and does not trap
// on every processor.
void divideByZero() { ::raise(SIGFPE); }

TEST(DumpTool, CrashLeavesADumpAndTheProcessDiesByItsSignal) {
    const struct {
        const char* program;
        void (*crash)();
        int signal;
        const char* name;
    } cases[] = {{"crash-segv", segfault, SIGSEGV, "SIGSEGV"},
                 {"crash-abort", abortNow, SIGABRT, "SIGABRT"},
                 {"crash-fpe", divideByZero, SIGFPE, "SIGFPE"}};
    TempHome home;
    for (const auto& c : cases) {
        const int status = crashInChild(c.program, c.crash);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name << " status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;

        // Each case has its own program name and so its own folder, which lets the count of one
        // file hold for every round under the same home.
        const std::string folder = home.home() + "/.cache/wenlora/dump/" + c.program;
        const std::vector<std::string> files = filesIn(folder);
        ASSERT_EQ(files.size(), 1u) << c.name;
        // The whole name must match, as 1.0.1_20240105134512.dmp does; a name with a "-2" suffix
        // would fail.
        EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(1\.0\.1_\d{14}\.dmp)"))) << files[0];
        const std::string dump = readFile(folder + "/" + files[0]);
        EXPECT_NE(dump.find(std::string("crash of ") + c.program), std::string::npos);
        EXPECT_NE(dump.find("signal: " + std::to_string(c.signal) + " (" + c.name + ")"),
                  std::string::npos)
            << dump.substr(0, 300);
        EXPECT_NE(dump.find("backtrace:\n"), std::string::npos);
        EXPECT_NE(dump.find("memory map:\n"), std::string::npos);
    }
}

TEST(DumpTool, SegfaultDumpNamesTheFaultingAddress) {
    TempHome home;
    crashInChild("crash-address", segfault);
    const std::string folder = home.home() + "/.cache/wenlora/dump/crash-address";
    const std::vector<std::string> files = filesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    const std::string dump = readFile(folder + "/" + files[0]);
    // The newline makes the match exact, so that an address such as 0x08 does not pass.
    EXPECT_NE(dump.find("address: 0x0\n"), std::string::npos);
#if defined(__x86_64__)
    EXPECT_NE(dump.find("  rip 0x"), std::string::npos);
#endif
}

// Recursion that no compiler turns into a loop.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int overflow(volatile int depth) {
    // The volatile buffer and the addition after the call keep every frame alive, at 1 KiB or more
    // each: a stack of 8 MiB is used up within 8192 calls.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return overflow(depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

// The foundation's command-queue worker, one of the threads we start.
class OverflowingWorker : public CBoostThreadEx {
public:
    OverflowingWorker() : CBoostThreadEx(false, 0) {}
    // Stop() is called here, while virtual calls still reach this class's ProcessCommand(); in the
    // base destructor they no longer would.
    ~OverflowingWorker() override { Stop(); }

protected:
    void ProcessCommand(const CBoostThreadExCommand&) override { overflow(0); }
};

void overflowOnAWorker() {
    OverflowingWorker worker;
    // The command's number and payload do not matter, as ProcessCommand() ignores them; posting
    // one is what makes the overflow happen on the worker's stack and not on the main thread's.
    worker.PostCommand(1, boost::shared_ptr<int>(new int(0)));
    ::sleep(30);  // the crash ends the process long before
}

// Two threads fault at the same moment: one whole dump, not two torn ones.
void twoThreadsAtOnce() {
    std::atomic<int> ready{0};
    auto crashTogether = [&ready] {
        // An alternate signal stack belongs to a single thread, so each thread asks for its own
        // before it faults.
        wenlora::crash::ensure_thread_signal_stack();
        ++ready;
        // Spins rather than sleeps, so that both threads leave the loop within moments of the
        // second increment and their faults overlap.
        while (ready < 2) {
        }
        segfault();
    };
    std::thread a(crashTogether), b(crashTogether);
    a.join();
    b.join();
}

TEST(DumpTool, OtherThreadsCrashesLeaveOneWholeDump) {
    const struct {
        const char* program;
        void (*crash)();
    } cases[] = {{"crash-overflow", overflowOnAWorker}, {"crash-two-threads", twoThreadsAtOnce}};
    TempHome home;
    for (const auto& c : cases) {
        const int status = crashInChild(c.program, c.crash);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.program << " status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGSEGV) << c.program;
        const std::string folder = home.home() + "/.cache/wenlora/dump/" + c.program;
        const std::vector<std::string> files = filesIn(folder);
        ASSERT_EQ(files.size(), 1u) << c.program;
        const std::string dump = readFile(folder + "/" + files[0]);
        EXPECT_NE(dump.find("signal: 11 (SIGSEGV)"), std::string::npos) << c.program;
        EXPECT_NE(dump.find("backtrace:\n"), std::string::npos) << c.program;
        EXPECT_NE(dump.find("memory map:\n"), std::string::npos) << c.program;
        EXPECT_NE(dump.find("[stack]"), std::string::npos) << "the map is there to its end: " << c.program;
    }
}

// Crashes within one second each keep their own file.
TEST(DumpTool, NoDumpReplacesAnother) {
    TempDir dir;
    char path[256];
    const std::string stem = dir.file("1.0.1_20240105134512");
    // The files of earlier rounds stay in the folder, so the same stem meets one more existing
    // name each time: the names end in .dmp, then -2.dmp, then -3.dmp.
    for (const char* expected : {"", "-2", "-3"}) {
        const int fd = wenlora::crash::open_new_file(path, sizeof path, stem.c_str(), ".dmp");
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(std::string(path), stem + expected + ".dmp");
    }
    // A path that does not fit the buffer must be refused, not cut short into some other file's
    // name.
    char tiny[8];
    EXPECT_EQ(wenlora::crash::open_new_file(tiny, sizeof tiny, stem.c_str(), ".dmp"), -1);
}

TEST(CTools, UserDirComesFromThePasswordDatabase) {
    const char* before = CTools::get_current_user_dir();
    ASSERT_NE(before, nullptr);
    wenlora::testing::ScopedEnv otherHome("HOME", std::string("/somewhere/else"));
    EXPECT_STREQ(CTools::get_current_user_dir(), before);
    EXPECT_STRNE(before, "/somewhere/else");
}

}  // namespace
