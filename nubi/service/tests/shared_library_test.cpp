// Links libnubi.so as it ships, as the module and the settings program do:
// the API is exported and works through the shared object, and none of the
// test hooks of the tests' library is in it.
#include <gtest/gtest.h>

#include "nubi/NubiApi.h"
#include "temp_home.h"

using wenlora::testing::fileExists;

TEST(SharedLibrary, ServesTheApiFromTheHomeFolder) {
    wenlora::testing::TempHome home;
    EXPECT_EQ(0, NubiConfig::initConfig());
    EXPECT_EQ(0, NubiConfig::setValue("date", NubiConfig::GetDayStr()));
    EXPECT_EQ(NubiConfig::GetDayStr(), NubiConfig::getValue("date", ""));
    EXPECT_EQ(0, NubiApi::StatLog("pinyinCount", 1));
    std::string errmsg;
    EXPECT_EQ(100005, NubiApi::accountLogin("13800138000", "abc123xyz", errmsg));
    EXPECT_STREQ("该手机号未注册", nubi::resultText(100005));
    EXPECT_TRUE(fileExists(home.home() + "/.local/share/wenlora/service/client.json"));
}

// The test aids are built only into the tests' library: the one that ships
// runs the real call and keeps the service in the home folder whatever the
// environment asks for.
TEST(SharedLibrary, IgnoresTheTestAids) {
    wenlora::testing::TempHome home;
    wenlora::testing::TempDir elsewhere("nubi-service");
    wenlora::testing::ScopedEnv serviceDir("WENLORA_SERVICE_DIR", elsewhere.path());
    wenlora::testing::ScopedEnv inject("WENLORA_NUBI_INJECT", "accountLogin=-2;StatLog=-3");
    std::string errmsg;
    EXPECT_EQ(100005, NubiApi::accountLogin("13800138000", "abc123xyz", errmsg));
    EXPECT_EQ(0, NubiApi::StatLog("pinyinCount", 1));
    EXPECT_EQ(0, NubiConfig::setValue("date", "2024-05-01"));
    EXPECT_TRUE(fileExists(home.home() + "/.local/share/wenlora/service/client.json"));
    EXPECT_FALSE(fileExists(elsewhere.file("client.json")));
}
