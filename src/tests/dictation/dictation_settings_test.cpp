/*
 * Checks how dictation credentials are stored on disk and how starts are counted against a daily
 * quota. The settings tests save and load files inside a temporary home and judge the result by a
 * bool plus an error text. The quota table runs each case through check() and, when the start is
 * allowed, hands the returned decision to spend(), with a fake store holding the counters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dictationQuota.h"
#include "dictationSettings.h"
#include "temp_home.h"
#include "test_fakes.h"

using wenlora::testing::TempHome;
using wenlora::testing::writeFile;

namespace {

TEST(DictationSettingsFile, LivesUnderTheConfigFolder) {
    TempHome home;
    EXPECT_EQ(DictationSettings::defaultPath(), home.home() + "/.config/wenlora/dictation.ini");
}

// An absent file is no error: load() returns true with the built-in port and path, and complete()
// is what tells callers that credentials are lacking.
TEST(DictationSettingsFile, MissingFileMeansNotConfigured) {
    TempHome home;
    DictationSettings s;
    std::string error;
    EXPECT_TRUE(DictationSettings::load(home.home() + "/none.ini", &s, &error));
    EXPECT_FALSE(s.complete());
    EXPECT_EQ(s.port, "443");
    EXPECT_EQ(s.path, "/v2/iat");
}

TEST(DictationSettingsFile, SavedPrivatelyAndReadBack) {
    TempHome home;
    const std::string file = home.home() + "/dictation.ini";
    DictationSettings s;
    s.host = "iat.example.test";
    s.appId = "ab12cd34";
    s.apiKey = "0123456789abcdef0123456789abcdef";
    s.apiSecret = "fedcba9876543210fedcba9876543210";
    s.caFile = "/etc/test-ca.pem";
    std::string error;
    ASSERT_TRUE(s.save(file, &error)) << error;
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode, leaving the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    DictationSettings back;
    ASSERT_TRUE(DictationSettings::load(file, &back, &error)) << error;
    EXPECT_TRUE(back.complete());
    EXPECT_EQ(back.host, s.host);
    EXPECT_EQ(back.apiSecret, s.apiSecret);
    EXPECT_EQ(back.caFile, s.caFile);
    EXPECT_EQ(back.port, "443");
}

TEST(DictationSettingsFile, FileOthersMayReadIsRefused) {
    TempHome home;
    const std::string file = home.home() + "/dictation.ini";
    ASSERT_TRUE(writeFile(file, "[dictation]\nhost=h\napp_id=a\napi_key=k\napi_secret=s\n"));
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    DictationSettings s;
    std::string error;
    EXPECT_FALSE(DictationSettings::load(file, &s, &error));
    EXPECT_FALSE(s.complete());
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
    // The file's last line ends in the secret s and a newline, so a message quoting that line
    // would match here.
    EXPECT_EQ(error.find("s\n"), std::string::npos);  // no value in the message

    // The same content loads once the mode is 0600, so the refusal above came from the permissions
    // alone.
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    EXPECT_TRUE(DictationSettings::load(file, &s, &error));
    EXPECT_TRUE(s.complete());
}

// One start after another, as the quota sees them.
TEST(DictationQuotaTable, DailyCountRefillAndAccounts) {
    // A new day starts from 100: stored day 2024-04-30 with count 0 ends at 99 after one start.
    // With a nickname the count no longer limits and runs on below zero, 0 to -1 and -1 to -2.
    struct Case {
        const char* what;
        std::map<std::string, std::string> stored;
        std::string nickname;
        bool allowed;
        std::string countAfter;  // "date_cnt" after a start that did start
    } cases[] = {
        {"first start ever", {}, "", true, "99"},
        {"new day refills", {{"iat_quota_date", "2024-04-30"}, {"date_cnt", "0"}}, "", true, "99"},
        {"the report's day does not block the refill",
         {{"date", "2024-05-01"}, {"iat_quota_date", "2024-04-30"}, {"date_cnt", "0"}}, "", true, "99"},
        {"same day counts down", {{"iat_quota_date", "2024-05-01"}, {"date_cnt", "42"}}, "", true, "41"},
        {"last one of the day", {{"iat_quota_date", "2024-05-01"}, {"date_cnt", "1"}}, "", true, "0"},
        {"exhausted without an account", {{"iat_quota_date", "2024-05-01"}, {"date_cnt", "0"}}, "", false, "0"},
        {"an account goes below zero", {{"iat_quota_date", "2024-05-01"}, {"date_cnt", "0"}}, "nick", true, "-1"},
        {"and further", {{"iat_quota_date", "2024-05-01"}, {"date_cnt", "-1"}}, "nick", true, "-2"},
    };
    for (const Case& c : cases) {
        FakeQuotaStore store;
        store.values = c.stored;
        store.nick = c.nickname;
        DictationQuota quota(store);
        const auto decision = quota.check();
        EXPECT_EQ(decision.allowed, c.allowed) << c.what;
        // Comparing the whole map before spend() shows that check() writes neither the refill nor
        // the new date; both appear once the decision is spent.
        EXPECT_EQ(store.values, c.stored) << c.what << ": checking spends nothing";
        if (decision.allowed) {
            quota.spend(decision);
            EXPECT_EQ(store.values["date_cnt"], c.countAfter) << c.what;
            EXPECT_EQ(store.values["iat_quota_date"], "2024-05-01") << c.what;
        }
    }
}

}  // namespace
