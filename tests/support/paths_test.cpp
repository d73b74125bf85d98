/*
 * Checks how the folders for settings, dumps, libraries and resources follow from HOME,
 * XDG_CONFIG_HOME and WENLORA_PREFIX. The tests put temporary folders and variables in place and
 * then ask the path functions. One process goes through many values in turn, so the functions must
 * look at the environment and the disk at each call and not keep an earlier answer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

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

// The module and the Qt programs share the settings file only while both
// resolve the configuration folder by the same rule.
TEST(Paths, UserFilesFollowAnAbsoluteXdgConfigHome) {
    TempHome t;
    wenlora::testing::TempDir elsewhere;
    const struct {
        const char* xdg;  // null: unset
        std::string expected;
    } cases[] = {
        {nullptr, t.home() + "/.config"},
        {"", t.home() + "/.config"},
        {"relative/dir", t.home() + "/.config"},
        {elsewhere.path().c_str(), elsewhere.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "<unset>");
        const std::string value = c.xdg ? c.xdg : "";
        // A null pointer unsets the variable, while an empty text sets it to nothing. Both fall
        // back to .config under the home folder, as a relative path does.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg ? &value : nullptr);
        EXPECT_EQ(paths::configHome(), c.expected);
        EXPECT_EQ(paths::configDir(), c.expected + "/wenlora");
        EXPECT_EQ(paths::settingsFile(), c.expected + "/wenlora/inputmethod.ini");
    }
    // Both slashes have to go, or the result would contain "//" before "wenlora".
    const std::string slashed = elsewhere.path() + "//";
    ScopedEnv xdg("XDG_CONFIG_HOME", slashed);
    EXPECT_EQ(paths::settingsFile(), elsewhere.path() + "/wenlora/inputmethod.ini");
}

// Files made before XDG_CONFIG_HOME was set stay in use until the XDG
// folder has a "wenlora" folder of its own; the module and the Qt programs
// all take the folder from here.
TEST(Paths, AFolderMadeBeforeXdgConfigHomeWasSetIsKept) {
    TempHome t;
    wenlora::testing::TempDir xdgDir;
    const std::string earlier = t.home() + "/.config/wenlora";
    const std::string xdgFolder = xdgDir.path() + "/wenlora";
    const struct {
        const char* what;
        bool earlierExists;
        bool xdgExists;
        std::string expected;
    } cases[] = {
        {"only the earlier folder", true, false, earlier},
        {"both folders", true, true, xdgFolder},
        {"only the XDG folder", false, true, xdgFolder},
        {"neither", false, false, xdgFolder},
    };
    ScopedEnv xdg("XDG_CONFIG_HOME", xdgDir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::rmdir(earlier.c_str());
        ::rmdir(xdgFolder.c_str());
        // The folders of the previous row were removed just above, because their mere existence
        // decides the answer. The earlier folder wins only when it is the only one.
        if (c.earlierExists) {
            ASSERT_TRUE(wenlora::testing::makeDirs(earlier));
        }
        if (c.xdgExists) {
            ASSERT_TRUE(wenlora::testing::makeDirs(xdgFolder));
        }
        EXPECT_EQ(paths::configDir(), c.expected);
        EXPECT_EQ(paths::settingsFile(), c.expected + "/inputmethod.ini");
    }
}

TEST(Paths, TrailingSlashesAreDropped) {
    std::string home = "/tmp/somewhere///";
    ScopedEnv h("HOME", home);
    EXPECT_EQ(paths::homeDir(), "/tmp/somewhere");
    EXPECT_EQ(paths::cacheDir(), "/tmp/somewhere/.cache/wenlora");
}

TEST(Paths, EmptyPrefixVariableFallsBackToBuildSetting) {
    std::string empty;
    // A variable that is set but empty has to count as missing; taken literally, it would make
    // paths such as "/files/bin".
    ScopedEnv p("WENLORA_PREFIX", empty);
    EXPECT_EQ(paths::installPrefix(), WENLORA_INSTALL_PREFIX);
}

TEST(Paths, UnsetHomeUsesPasswordDatabaseNeverRelative) {
    ScopedEnv h("HOME", nullptr);
    // The answer depends on the machine, so only its form is checked. A relative path would make
    // the folders depend on the working directory.
    std::string home = paths::homeDir();
    // Either the password database knows us (absolute path) or nothing.
    EXPECT_TRUE(home.empty() || home[0] == '/') << home;
}
