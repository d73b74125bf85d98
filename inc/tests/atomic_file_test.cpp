/*
 * Exercises atomic file replacement against a real file system, with each test working in its own
 * temporary folder. The tests write through sp::write_file_atomic, then look at the result from
 * outside: content, permission bits, link or regular file, and the number of folder entries, which
 * exposes a forgotten temporary. The later tests cover temporaries left by dead writers, first
 * with planted files and a held lock, then by killing forked children in the middle of their
 * writes.
 */
#include "atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "temp_home.h"

using wenlora::testing::TempDir;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

// Every entry but "." and "..", hidden temporaries included.
int entriesIn(const std::string& dir) {
    int n = 0;
    DIR* d = ::opendir(dir.c_str());
    while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
    ::closedir(d);
    return n;
}

mode_t modeOf(const std::string& path) {
    struct stat st;
    ::stat(path.c_str(), &st);
    // The mask drops the file type bits and keeps the permissions together with setuid, setgid and
    // sticky.
    return st.st_mode & 07777;
}

TEST(AtomicFile, CreatesPrivateFileAndReplacesKeepingMode) {
    TempDir dir;
    const std::string f = dir.file("settings.ini");
    ASSERT_EQ(sp::write_file_atomic(f, "one\n"), 0);
    EXPECT_EQ(readFile(f), "one\n");
    EXPECT_EQ(modeOf(f), 0600u);

    ::chmod(f.c_str(), 0640);
    ASSERT_EQ(sp::write_file_atomic(f, "two\n"), 0);
    EXPECT_EQ(readFile(f), "two\n");
    // 0640 differs from the 0600 of a newly created file, so this tells a kept mode from a default
    // one.
    EXPECT_EQ(modeOf(f), 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 1) << "no temporary file is left behind";
}

TEST(AtomicFile, FailureIsReportedAndLeavesNothingBehind) {
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    std::string error;
    // A regular file stands where the path needs a folder, hence ENOTDIR; the missing parent below
    // gives ENOENT instead.
    EXPECT_EQ(sp::write_file_atomic(dir.file("plain/inside.ini"), "data", &error), ENOTDIR);
    EXPECT_NE(error.find("plain/inside.ini"), std::string::npos) << error;
    EXPECT_EQ(sp::write_file_atomic(dir.file("missing/x.ini"), "data"), ENOENT);
    EXPECT_EQ(readFile(dir.file("plain")), "x");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

TEST(AtomicFile, ReadingReportsWhatCannotBeRead) {
    TempDir dir;
    writeFile(dir.file("plain"), "xy");
    std::string bytes = "old";
    EXPECT_EQ(sp::read_file(dir.file("plain"), &bytes), 0);
    EXPECT_EQ(bytes, "xy");
    EXPECT_EQ(sp::read_file(dir.file("missing"), &bytes), -2);
    // A folder where the file should be opens, and then fails to read.
    ASSERT_TRUE(wenlora::testing::makeDirs(dir.file("folder.ini")));
    EXPECT_EQ(sp::read_file(dir.file("folder.ini"), &bytes), -1);
    // Bytes from an earlier read must not survive a failed one.
    EXPECT_EQ(bytes, "");
}

TEST(AtomicFile, SymbolicLinkReplacesItsTarget) {
    TempDir dir;
    writeFile(dir.file("real.ini"), "old");
    // The link text is relative, so it resolves against the link's own folder and not the working
    // directory of the test.
    ASSERT_EQ(::symlink("real.ini", dir.file("link.ini").c_str()), 0);
    ASSERT_EQ(sp::write_file_atomic(dir.file("link.ini"), "new"), 0);
    struct stat st;
    // lstat examines the link itself; stat would follow it and report a regular file either way.
    ASSERT_EQ(::lstat(dir.file("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile(dir.file("real.ini")), "new");
}

TEST(AtomicFile, ExplicitModeAndALinkReplacedInsteadOfFollowed) {
    TempDir dir;
    writeFile(dir.file("elsewhere"), "private");
    ASSERT_EQ(::symlink("elsewhere", dir.file("record").c_str()), 0);
    sp::AtomicWriteOptions options;
    options.mode = 0640;
    options.follow_link = false;
    ASSERT_EQ(sp::write_file_atomic(dir.file("record"), "new", options), 0);
    struct stat st;
    ASSERT_EQ(::lstat(dir.file("record").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The link's old target keeps its content, which shows that the write replaced the name and
    // did not go through it.
    EXPECT_EQ(readFile(dir.file("elsewhere")), "private");
}

TEST(AtomicFile, TemporaryNamesAreRecognised) {
    // An accepted name is a dot, a non-empty file name, ".tmp-" and six characters. The rejected
    // ones each break one part: no suffix, no leading dot, five characters at the end, or nothing
    // between the dot and ".tmp-".
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {".inputmethod.ini.tmp-a1B2c3", true}, {".x.tmp-zzzzzz", true},
        {"inputmethod.ini", false},            {".inputmethod.ini", false},
        {"x.tmp-a1B2c3", false},               {".x.tmp-a1B2c", false},
        {"..tmp-abcdef", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sp::is_atomic_write_temporary(c.name), c.temporary) << c.name;
}

// A temporary whose writer is gone goes at the next write; one that a living
// writer holds (its lock is taken) stays.
TEST(AtomicFile, StaleTemporariesGoAtTheNextWriteLiveOnesStay) {
    TempDir dir;
    const std::string target = dir.file("settings.ini");
    writeFile(dir.file(".settings.ini.tmp-STALE1"), "half");
    writeFile(dir.file(".settings.ini.tmp-LIVE01"), "in progress");
    writeFile(dir.file(".other.ini.tmp-STALE2"), "not ours to judge");
    const int live = ::open(dir.file(".settings.ini.tmp-LIVE01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // A flock lock belongs to the open file description, so it conflicts with a separate open of
    // the same file even inside this process. It has to stay held until the checks below are done.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_EQ(sp::write_file_atomic(target, "v"), 0);
    EXPECT_FALSE(wenlora::testing::fileExists(dir.file(".settings.ini.tmp-STALE1")));
    EXPECT_TRUE(wenlora::testing::fileExists(dir.file(".settings.ini.tmp-LIVE01")));
    EXPECT_TRUE(wenlora::testing::fileExists(dir.file(".other.ini.tmp-STALE2")));
    ::close(live);
}

// Writers killed at random moments: the target always holds one whole
// version, and the next write leaves no temporary behind.
TEST(AtomicFile, KilledWritersLeaveOldOrNewAndNoTemporaries) {
    TempDir dir;
    const std::string target = dir.file("user.dict");
    // Length and letter both derive from n, so a file can be checked without knowing which version
    // it is: n = 27 gives 49152 + 27 = 49179 bytes of 'b'.
    auto version = [](int n) { return std::string(48 * 1024 + n, static_cast<char>('a' + n % 26)); };
    ASSERT_EQ(sp::write_file_atomic(target, version(0)), 0);

    // The fixed seed repeats the sequence of delays, but where a kill lands in a write still
    // depends on scheduling.
    std::mt19937 random(12345);
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int kills = 0;
    while (kills < 200 && std::chrono::steady_clock::now() < stop) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the parent's checks or
            // remove the shared folder through the destructor of dir.
            for (int n = 1;; ++n) sp::write_file_atomic(target, version(n));
        }
        ::usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ++kills;

        // The child has been reaped by now, so nothing writes to the target while it is read.
        const std::string now = readFile(target);
        ASSERT_FALSE(now.empty()) << "after kill " << kills;
        ASSERT_EQ(now, std::string(now.size(), now[0])) << "torn after kill " << kills;
        ASSERT_GE(now.size(), 48u * 1024);
        // Ties the length to the letter: 49179 bytes leave 27 % 26 = 1, which must be 'b' - 'a'. A
        // truncated file of one repeated letter would pass the check for mixed content but usually
        // fail here.
        ASSERT_EQ((now.size() - 48 * 1024) % 26, static_cast<size_t>(now[0] - 'a')) << "after kill " << kills;
    }
    // One undisturbed write has to clear whatever the last killed child left, so that only the
    // target is counted below.
    ASSERT_EQ(sp::write_file_atomic(target, "final"), 0);
    EXPECT_EQ(readFile(target), "final");
    EXPECT_EQ(entriesIn(dir.path()), 1) << "temporaries left after " << kills << " kills";
}

}  // namespace
