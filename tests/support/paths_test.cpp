#include <gtest/gtest.h>

#include "temp_home.h"
#include "wenlora_paths.h"

using wenlora::testing::ScopedEnv;
using wenlora::testing::TempHome;
namespace paths = wenlora::paths;

TEST(Paths, FollowHomeAndPrefixFromEnvironment) {
    TempHome t;
    EXPECT_EQ(paths::configDir(), t.home() + "/.config/wenlora");
    EXPECT_EQ(paths::settingsFile(), t.home() + "/.config/wenlora/inputmethod.ini");
    EXPECT_EQ(paths::dumpDir(), t.home() + "/.cache/wenlora/dump/");
    EXPECT_EQ(paths::libDir(), t.prefix() + "/files/bin");
    EXPECT_EQ(paths::resourceDir(), t.prefix() + "/files/res");
}

TEST(Paths, TrailingSlashesAreDropped) {
    std::string home = "/tmp/somewhere///";
    ScopedEnv h("HOME", home);
    EXPECT_EQ(paths::homeDir(), "/tmp/somewhere");
    EXPECT_EQ(paths::cacheDir(), "/tmp/somewhere/.cache/wenlora");
}

TEST(Paths, EmptyPrefixVariableFallsBackToBuildSetting) {
    std::string empty;
    ScopedEnv p("WENLORA_PREFIX", empty);
    EXPECT_EQ(paths::installPrefix(), WENLORA_INSTALL_PREFIX);
}

TEST(Paths, UnsetHomeUsesPasswordDatabaseNeverRelative) {
    ScopedEnv h("HOME", nullptr);
    std::string home = paths::homeDir();
    // Either the password database knows us (absolute path) or nothing.
    EXPECT_TRUE(home.empty() || home[0] == '/') << home;
}
