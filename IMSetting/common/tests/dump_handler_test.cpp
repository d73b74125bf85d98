/*
 * Checks how dump files are named and that a real crash leaves one behind. The crash happens in a
 * forked child, so the test process survives it; it learns the child's end from waitpid and finds
 * the dump in the temporary home, which the child inherits. Because the name holds the second of
 * the crash, the crash tests accept a span of seconds or a pattern instead of one fixed name.
 */
#include "dump_handler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "dump_file_name.h"
#include "dumptool.h"
#include "temp_home.h"

namespace {

// timegm takes the fields as they are, with no time zone, so the result is wall-clock time counted
// in seconds, the form dump_name::format() is given. The zone of the test machine plays no part.
long long localSeconds(int y, int mo, int d, int h, int mi, int s) {
    struct tm t = {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return static_cast<long long>(::timegm(&t));
}

// Zero-padded: names sort by time, and 11 January and 1 November no longer
// give the same name.
TEST(DumpFileName, FourteenDigits) {
    // The last case lies before 1970: its count is -3599, and it must still give the right date
    // and time.
    const struct {
        long long when;
        const char* name;
    } cases[] = {
        {localSeconds(2024, 12, 31, 23, 59, 59), "/d/20241231235959_dump"},
        {localSeconds(2024, 1, 2, 3, 4, 5), "/d/20240102030405_dump"},
        {localSeconds(2024, 3, 5, 7, 8, 9), "/d/20240305070809_dump"},
        {localSeconds(2024, 1, 11, 0, 0, 0), "/d/20240111000000_dump"},
        {localSeconds(2024, 11, 1, 0, 0, 0), "/d/20241101000000_dump"},
        {localSeconds(1969, 12, 31, 23, 0, 1), "/d/19691231230001_dump"},
    };
    for (const auto& c : cases) {
        char out[64];
        ASSERT_TRUE(dump_name::format(out, sizeof out, "/d", c.when));
        EXPECT_STREQ(out, c.name);
    }
    // Eight bytes cannot hold "/d/" and fourteen digits, so format() has to refuse rather than
    // give a cut name.
    char tiny[8];
    EXPECT_FALSE(dump_name::format(tiny, sizeof tiny, "/d", 0));
}

// A folder that does not exist gives an empty set: with an error code the iterator does not throw
// but starts at its end.
std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

// Adding tm_gmtoff turns UTC seconds into local ones; at UTC+8 that is 28800 more.
std::string expectedName(time_t when) {
    struct tm local;
    ::localtime_r(&when, &local);
    char out[64];
    dump_name::format(out, sizeof out, "", static_cast<long long>(when) + local.tm_gmtoff);
    return out + 1;  // without the leading "/"
}

// Returns the raw wait status. Exit code 3 means the handler was not installed and 4 that the
// write did not crash; both are normal exits, so WIFSIGNALED is false for them.
int crashInChild() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        DumpTool::getInstance()->setAppName("wenlora-setting-wizard");
        if (!installDumpHandler()) ::_exit(3);
        // The outer volatile makes the compiler read the pointer at run time and the inner one
        // makes it keep the store, so the write through null is not optimised away.
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
        ::_exit(4);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(DumpHandler, CrashLeavesItsBacktraceAndEndsByTheSignal) {
    wenlora::testing::TempHome home;
    const time_t before = ::time(nullptr);
    const int status = crashInChild();
    const time_t after = ::time(nullptr);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string folder = home.home() + "/.cache/wenlora/dump/wenlora-setting-wizard";
    const std::set<std::string> files = filesIn(folder);
    ASSERT_EQ(files.size(), 1u);
    // The child crashed somewhere between `before` and `after`. Each second in that span gives an
    // allowed name, so a clock tick during the test does no harm.
    std::set<std::string> possible;
    for (time_t t = before; t <= after; ++t) possible.insert(expectedName(t));
    EXPECT_EQ(possible.count(*files.begin()), 1u) << *files.begin();

    const std::string trace = wenlora::testing::readFile(folder + "/" + *files.begin());
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n');
    // One symbol line per frame: the handler's, the crashing test's, main's...
    EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 3) << trace;
}

TEST(DumpHandler, CrashesInOneSecondKeepEveryDump) {
    wenlora::testing::TempHome home;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(WIFSIGNALED(crashInChild()));
    const std::string folder = home.home() + "/.cache/wenlora/dump/wenlora-setting-wizard";
    const std::set<std::string> files = filesIn(folder);
    EXPECT_EQ(files.size(), 3u);
    for (const std::string& name : files) {
        // Dumps of the same second differ by a -2 or -3 before "_dump", as in
        // 20240102030405-2_dump. The suffix is optional because the three crashes may fall into
        // different seconds.
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{14}(-[23])?_dump)"))) << name;
        EXPECT_FALSE(wenlora::testing::readFile(folder + "/" + name).empty()) << name;
    }
}

}  // namespace
