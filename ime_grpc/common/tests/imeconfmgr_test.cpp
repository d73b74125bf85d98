/*
 * Runs the port file code against real files under a temporary home folder. Most tests seed or
 * save a file, call the shared ImeConfMgr and then compare the reread values, the raw bytes or the
 * file mode. Comparing raw text also pins the section order and the key layout, which the getters
 * alone would not show.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "imeconfmgr.h"
#include "temp_home.h"

using wenlora::testing::TempHome;
using wenlora::testing::fileExists;
using wenlora::testing::readFile;
using wenlora::testing::writeFile;

namespace {

class PortFile : public ::testing::Test {
protected:
    // Spelled out here rather than taken from getImeCfgPath, so that a change of location fails a
    // test.
    std::string path() const { return home.home() + "/.config/wenlora/server.ini"; }
    // Permission bits only; -1 when the file cannot be examined, which matches no real mode.
    static int mode(const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    }
    TempHome home;
    ImeConfMgr& conf = *ImeConfMgr::instance();
};

TEST_F(PortFile, NoFileReadsAsNoPort) {
    EXPECT_EQ(conf.loadLocalPort(), 0);
    const ImeServerInfo info = conf.loadServerInfo();
    EXPECT_EQ(info.port, 0);
    EXPECT_TRUE(info.token.empty());
    EXPECT_EQ(conf.getImeCfgPath(), path());
}

TEST_F(PortFile, PortAndTokenAreWrittenPrivately) {
    ASSERT_EQ(conf.saveServerInfo(43210, "abc123"), 0);
    EXPECT_EQ(readFile(path()), "[ServerPort]\nport=43210\ntoken=abc123\n");
    EXPECT_EQ(mode(path()), 0600);
    const ImeServerInfo info = conf.loadServerInfo();
    EXPECT_EQ(info.port, 43210);
    EXPECT_EQ(info.token, "abc123");
}

TEST_F(PortFile, AnExistingReadableFileBecomesPrivate) {
    conf.getImeCfgPath();  // creates the folder
    ASSERT_TRUE(writeFile(path(), "[ServerPort]\nport=1\n"));
    // Starts from 0644 to show that the mode comes from the replacement file and is not inherited
    // from the old one.
    ASSERT_EQ(::chmod(path().c_str(), 0644), 0);
    ASSERT_EQ(conf.saveServerInfo(2000, "t"), 0);
    EXPECT_EQ(mode(path()), 0600);
}

TEST_F(PortFile, OtherSectionsStayInTheirOrder) {
    conf.getImeCfgPath();
    ASSERT_TRUE(writeFile(path(), "[first]\na=1\n[ServerPort]\nport=5\n[last]\nb=2\n"));
    ASSERT_EQ(conf.saveServerInfo(6000, "tok"), 0);
    EXPECT_EQ(readFile(path()), "[first]\na=1\n[ServerPort]\nport=6000\ntoken=tok\n[last]\nb=2\n");

    // Both keys were the section's whole content, so its header goes too, while the neighbours
    // keep the file alive.
    EXPECT_EQ(conf.removeServerInfo(6000), 0);
    EXPECT_EQ(readFile(path()), "[first]\na=1\n[last]\nb=2\n");
}

TEST_F(PortFile, PortZeroIsNeverPublished) {
    std::string error;
    EXPECT_EQ(conf.saveServerInfo(0, "tok", &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fileExists(path()));
}

TEST_F(PortFile, RemovalLeavesANewerServersEntriesAlone) {
    ASSERT_EQ(conf.saveServerInfo(7000, "new"), 0);
    EXPECT_EQ(conf.removeServerInfo(6999), 1);
    EXPECT_EQ(conf.loadServerInfo().port, 7000);
    EXPECT_EQ(conf.removeServerInfo(7000), 0);
    EXPECT_FALSE(fileExists(path())) << "nothing else was in it";
    // The file is gone by now, so a repeated removal reports 1 and not a failure.
    EXPECT_EQ(conf.removeServerInfo(7000), 1);
}

TEST_F(PortFile, SavingThePortAloneKeepsTheToken) {
    ASSERT_EQ(conf.saveServerInfo(8000, "keep"), 0);
    ASSERT_EQ(conf.saveLocalPort(8001), 0);
    const ImeServerInfo info = conf.loadServerInfo();
    EXPECT_EQ(info.port, 8001);
    EXPECT_EQ(info.token, "keep");
}

TEST_F(PortFile, GarbageReadsAsNoPort) {
    conf.getImeCfgPath();
    // In turn: not a number, a number above 65535, and a port under the wrong section.
    for (const char* content : {"[ServerPort]\nport=abc\n", "[ServerPort]\nport=70000\n", "[Other]\nport=5\n"}) {
        ASSERT_TRUE(writeFile(path(), content));
        EXPECT_EQ(conf.loadLocalPort(), 0) << content;
    }
}

}  // namespace
