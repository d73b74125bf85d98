// NubiConfig: identity, nickname and stored values live in the service
// folder and survive sign-in changes; inputmethod.ini is never touched.
#include <gtest/gtest.h>

#include <regex>

#include "service_fixture.h"

namespace nubitest {
namespace {

class ConfigTest : public ServiceTest {};

TEST_F(ConfigTest, StoredValuesPersistBesideTheSettingsFile) {
    EXPECT_EQ(0, NubiConfig::initConfig());
    // A key that was never set yields the caller's default.
    EXPECT_EQ("100", NubiConfig::getValue("date_cnt", "100"));
    ASSERT_EQ(0, NubiConfig::setValue("date", "2024-05-01"));
    ASSERT_EQ(0, NubiConfig::setValue("date_cnt", "99"));
    ASSERT_EQ(0, NubiConfig::setValue("date_cnt", "98"));
    EXPECT_EQ("2024-05-01", NubiConfig::getValue("date", ""));
    EXPECT_EQ("98", NubiConfig::getValue("date_cnt", "100"));
    EXPECT_EQ("", NubiConfig::getValue("other", ""));

    // Looks in the file itself, so a value merely held in memory would not pass.
    EXPECT_NE(std::string::npos, wenlora::testing::readFile(servicePath("client.json")).find("2024-05-01"));
    EXPECT_FALSE(wenlora::testing::fileExists(userFile("inputmethod.ini")));
}

TEST_F(ConfigTest, ValuesSurviveSignInAndSignOut) {
    // Stored before there is any account, then read back while signed in and again after signing
    // out: the value belongs to the folder, not to the identity.
    NubiConfig::setValue("date_cnt", "42");
    registerAccount("13800138000", "abc123xyz");
    signIn("13800138000", "abc123xyz");
    EXPECT_EQ("42", NubiConfig::getValue("date_cnt", "100"));
    std::string errmsg;
    NubiApi::accountLogout(errmsg);
    EXPECT_EQ("42", NubiConfig::getValue("date_cnt", "100"));
}

TEST_F(ConfigTest, RefusesEmptyOrOversizedEntries) {
    EXPECT_EQ(100007, NubiConfig::setValue("", "x"));
    // A key of 257 bytes and a value of 65537 bytes get the same code as an empty key. The read at
    // the end shows that the refused value was not stored under "k" either.
    EXPECT_EQ(100007, NubiConfig::setValue(std::string(257, 'k'), "x"));
    EXPECT_EQ(100007, NubiConfig::setValue("k", std::string(65537, 'v')));
    EXPECT_EQ("d", NubiConfig::getValue("k", "d"));
}

TEST_F(ConfigTest, AnonymousUidUntilSignedIn) {
    EXPECT_EQ("", NubiConfig::getUid());
    ASSERT_EQ(0, NubiApi::getAnonLoginInfo());
    const std::string anonymous = NubiConfig::getUid();
    EXPECT_GE(anonymous.size(), 16u);
    // Asking again must not replace the identity already given.
    ASSERT_EQ(0, NubiApi::getAnonLoginInfo());
    EXPECT_EQ(anonymous, NubiConfig::getUid()) << "stable once given";

    registerAccount("13800138000", "abc123xyz");
    signIn("13800138000", "abc123xyz");
    const std::string account = NubiConfig::getUid();
    EXPECT_FALSE(account.empty());
    EXPECT_NE(anonymous, account);
    std::string errmsg;
    NubiApi::accountLogout(errmsg);
    // Signing out falls back to the earlier anonymous uid, neither empty nor new, and signing in
    // again brings back the same account uid.
    EXPECT_EQ(anonymous, NubiConfig::getUid());
    signIn("13800138000", "abc123xyz");
    EXPECT_EQ(account, NubiConfig::getUid());
}

TEST_F(ConfigTest, TodayIsADateText) {
    // Checks the shape of the text only, not which day it names.
    EXPECT_TRUE(std::regex_match(NubiConfig::GetDayStr(), std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
}

TEST_F(ConfigTest, ADamagedStateFileIsSetAsideNotFatal) {
    NubiConfig::setValue("date", "2024-05-01");
    // Damages the file behind the service's back. The old date is lost to the reader, who gets the
    // default, but the next write succeeds and the damaged bytes stay available in a file of their
    // own.
    wenlora::testing::writeFile(servicePath("client.json"), "{ not json");
    EXPECT_EQ("fallback", NubiConfig::getValue("date", "fallback"));
    EXPECT_EQ(0, NubiConfig::setValue("date", "2024-05-02"));
    EXPECT_EQ("2024-05-02", NubiConfig::getValue("date", ""));
    EXPECT_EQ("{ not json", wenlora::testing::readFile(servicePath("client.json.damaged")));
}

// A plain TEST, since the ServiceTest fixture would supply a home and a usable folder. The
// relative service folder does not count as a substitute for HOME: reads return defaults and
// writes return -3.
TEST(ConfigWithoutHome, DegradesToDefaults) {
    wenlora::testing::ScopedEnv noHome("HOME", nullptr);
    wenlora::testing::ScopedEnv relative("WENLORA_SERVICE_DIR", "relative/folder");
    EXPECT_EQ(-3, NubiConfig::initConfig());
    EXPECT_EQ("d", NubiConfig::getValue("k", "d"));
    EXPECT_EQ(-3, NubiConfig::setValue("k", "v"));
    EXPECT_EQ("", NubiConfig::getNickname());
    EXPECT_EQ(-3, NubiApi::StatLog("pinyinCount", 1));
}

}  // namespace
}  // namespace nubitest
