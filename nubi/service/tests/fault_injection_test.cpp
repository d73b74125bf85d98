// The test aid: WENLORA_NUBI_INJECT makes a named call fail or answer late.
#include <gtest/gtest.h>

#include <chrono>

#include "service_fixture.h"

namespace nubitest {
namespace {

using wenlora::testing::ScopedEnv;

// The variable holds entries separated by semicolons: name=code, name@milliseconds, or
// name=code@milliseconds.
class InjectionTest : public ServiceTest {};

TEST_F(InjectionTest, AnInjectedCodeReplacesTheCall) {
    registerAccount("13800138000", "abc123xyz");
    const std::string registrationCode = latestCode();
    // Set only after the registration, which needs the real sendVerify. The space after the
    // semicolon is accepted.
    ScopedEnv inject("WENLORA_NUBI_INJECT", "sendVerify=100002; accountLogin=-2");
    std::string errmsg;
    // The account exists and the password is right, so -2 can come only from the injection.
    EXPECT_EQ(-2, NubiApi::accountLogin("13800138000", "abc123xyz", errmsg));
    EXPECT_EQ("当前网络不可用", errmsg);
    EXPECT_EQ("", NubiConfig::getNickname()) << "the call did not run";
    EXPECT_EQ(100002, NubiApi::sendVerify(0, "13900139000", errmsg));
    EXPECT_EQ(registrationCode, latestCode()) << "no code was sent";
    EXPECT_EQ(100020, NubiApi::accountLogout(errmsg)) << "other calls run as usual";
}

TEST_F(InjectionTest, ADelayOnlyPostponesTheRealCall) {
    ScopedEnv inject("WENLORA_NUBI_INJECT", "getAnonLoginInfo@50");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, NubiApi::getAnonLoginInfo());
    // Only a lower bound is checked, since a busy machine may take longer; the steady clock
    // ignores changes of the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_FALSE(NubiConfig::getUid().empty());
}

TEST_F(InjectionTest, ACodeAndADelayTogether) {
    ScopedEnv inject("WENLORA_NUBI_INJECT", "uploadAllCacheLog=-3@1");
    EXPECT_EQ(-3, NubiApi::uploadAllCacheLog());
}

TEST_F(InjectionTest, UnusableEntriesAreIgnored) {
    // In order: no code or delay, a code that is no number, a negative delay, a mere prefix of the
    // call's name, an empty entry and a missing name. Matching by prefix would return 7 here.
    ScopedEnv inject("WENLORA_NUBI_INJECT", "getAnonLoginInfo;getAnonLoginInfo=x;getAnonLoginInfo@-5;getAnon=7;;=3");
    EXPECT_EQ(0, NubiApi::getAnonLoginInfo());
}

}  // namespace
}  // namespace nubitest
