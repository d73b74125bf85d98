// Links libnubi.so as it ships, as the module and the settings program do:
// the API is exported and works through the shared object.
#include <gtest/gtest.h>

#include "nubi/NubiApi.h"
#include "temp_home.h"

TEST(SharedLibrary, ServesTheApi) {
    wenlora::testing::TempHome home;
    wenlora::testing::TempDir service("nubi-service");
    wenlora::testing::ScopedEnv env("WENLORA_SERVICE_DIR", service.path());
    EXPECT_EQ(0, NubiConfig::initConfig());
    EXPECT_EQ(0, NubiConfig::setValue("date", NubiConfig::GetDayStr()));
    EXPECT_EQ(NubiConfig::GetDayStr(), NubiConfig::getValue("date", ""));
    EXPECT_EQ(0, NubiApi::StatLog("pinyinCount", 1));
    std::string errmsg;
    EXPECT_EQ(100005, NubiApi::accountLogin("13800138000", "abc123xyz", errmsg));
    EXPECT_STREQ("该手机号未注册", nubi::resultText(100005));
}

// The test aid is built only into the tests' library: the one that ships
// runs the real call whatever the environment asks for.
TEST(SharedLibrary, IgnoresTheTestAid) {
    wenlora::testing::TempHome home;
    wenlora::testing::TempDir service("nubi-service");
    wenlora::testing::ScopedEnv env("WENLORA_SERVICE_DIR", service.path());
    wenlora::testing::ScopedEnv inject("WENLORA_NUBI_INJECT", "accountLogin=-2;StatLog=-3");
    std::string errmsg;
    EXPECT_EQ(100005, NubiApi::accountLogin("13800138000", "abc123xyz", errmsg));
    EXPECT_EQ(0, NubiApi::StatLog("pinyinCount", 1));
}
