#include "atomic_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_home.h"

using wenlora::testing::TempDir;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

int entriesIn(const std::string& dir) {
    int n = 0;
    DIR* d = ::opendir(dir.c_str());
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') ++n;
    ::closedir(d);
    return n;
}

mode_t modeOf(const std::string& path) {
    struct stat st;
    ::stat(path.c_str(), &st);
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
    EXPECT_EQ(modeOf(f), 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 1) << "no temporary file is left behind";
}

TEST(AtomicFile, FailureIsReportedAndLeavesNothingBehind) {
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    std::string error;
    EXPECT_EQ(sp::write_file_atomic(dir.file("plain/inside.ini"), "data", &error), ENOTDIR);
    EXPECT_NE(error.find("plain/inside.ini"), std::string::npos) << error;
    EXPECT_EQ(sp::write_file_atomic(dir.file("missing/x.ini"), "data"), ENOENT);
    EXPECT_EQ(readFile(dir.file("plain")), "x");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

TEST(AtomicFile, SymbolicLinkReplacesItsTarget) {
    TempDir dir;
    writeFile(dir.file("real.ini"), "old");
    ASSERT_EQ(::symlink("real.ini", dir.file("link.ini").c_str()), 0);
    ASSERT_EQ(sp::write_file_atomic(dir.file("link.ini"), "new"), 0);
    struct stat st;
    ASSERT_EQ(::lstat(dir.file("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile(dir.file("real.ini")), "new");
}

}  // namespace
