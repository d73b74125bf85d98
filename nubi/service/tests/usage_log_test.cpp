// Usage counts and records: cached as lines, filed into daily totals and the
// record log by uploadAllCacheLog.
#include <gtest/gtest.h>

#include <sstream>

#include "json_text.h"
#include "service_fixture.h"

namespace nubitest {
namespace {

// Reads the filed results straight from the log folder. Counts and records show up there only
// after uploadAllCacheLog(), so tests call it before looking.
class UsageLogTest : public ServiceTest {
protected:
    Json::Value stats() {
        Json::Value value;
        std::string error;
        EXPECT_EQ(nubi::ReadStatus::Ok, nubi::loadJsonFile(servicePath("logs/stats.json"), value, error)) << error;
        return value;
    }

    std::vector<Json::Value> records() {
        std::vector<Json::Value> out;
        std::istringstream lines(wenlora::testing::readFile(servicePath("logs/records.jsonl")));
        std::string line, error;
        // Each line must be a complete JSON text, so a line break inside a record has to be stored
        // escaped; a raw one would split the record and fail the parse.
        while (std::getline(lines, line)) {
            Json::Value value;
            EXPECT_TRUE(nubi::parseJsonText(line, value, error)) << line;
            out.push_back(value);
        }
        return out;
    }
};

TEST_F(UsageLogTest, CountsAreAddedUpPerDay) {
    EXPECT_EQ(0, NubiApi::StatLog("pinyinWordCount", 4));
    EXPECT_EQ(0, NubiApi::StatLog("pinyinCount", 1));
    EXPECT_EQ(0, NubiApi::StatLog("pinyinWordCount", 2));
    ASSERT_EQ(0, NubiApi::uploadAllCacheLog());
    // Filing takes the cache file away, so the next count starts a new one and nothing is added
    // twice.
    EXPECT_FALSE(wenlora::testing::fileExists(servicePath("logs/count-cache.jsonl")));
    EXPECT_EQ(0, NubiApi::StatLog("pinyinCount", 1));
    ASSERT_EQ(0, NubiApi::uploadAllCacheLog());

    const Json::Value today = stats()["counts"][NubiConfig::GetDayStr()];
    // Within one filing 4 + 2 gives 6. The other event gets 1 from each of two filings, so its 2
    // shows that a later filing adds to the day's total instead of replacing it.
    EXPECT_EQ(6, today["pinyinWordCount"].asInt());
    EXPECT_EQ(2, today["pinyinCount"].asInt());
    EXPECT_EQ(0, NubiApi::uploadAllCacheLog()) << "nothing cached is no error";
}

TEST_F(UsageLogTest, RecordsKeepTheirJson) {
    EXPECT_EQ(0, NubiApi::OpLog("FT00101", "{\"c_second_count\": 3, \"c_word_count\": 12}"));
    // Text that does not parse is kept as a plain JSON string, line break included, rather than
    // refused.
    EXPECT_EQ(0, NubiApi::MonitorLog("mon", "not json\nat all"));
    // The whole array becomes the data of one record, which is why three calls give three records
    // and not four.
    EXPECT_EQ(0, NubiApi::MonitorLogs("mons", "[{\"a\":1},{\"b\":\"中文\"}]"));
    ASSERT_EQ(0, NubiApi::uploadAllCacheLog());

    const auto filed = records();
    ASSERT_EQ(3u, filed.size());
    EXPECT_EQ("op", filed[0]["kind"].asString());
    EXPECT_EQ("FT00101", filed[0]["name"].asString());
    EXPECT_EQ(12, filed[0]["data"]["c_word_count"].asInt());
    EXPECT_EQ("not json\nat all", filed[1]["data"].asString());
    EXPECT_EQ("中文", filed[2]["data"][1]["b"].asString());
}

TEST_F(UsageLogTest, RefusesUnusableNames) {
    EXPECT_EQ(100007, NubiApi::StatLog("", 1));
    EXPECT_EQ(100007, NubiApi::StatLog(std::string(129, 'n'), 1));
    EXPECT_EQ(100007, NubiApi::OpLog("", "{}"));
}

TEST_F(UsageLogTest, ActiveDaysNeedAnIdentity) {
    // Without a uid the call is refused; an anonymous one is enough.
    EXPECT_EQ(100041, NubiApi::updateActiveInfo());
    ASSERT_EQ(0, NubiApi::getAnonLoginInfo());
    ASSERT_EQ(0, NubiApi::updateActiveInfo());
    // A second call on the same day must not add the day again.
    ASSERT_EQ(0, NubiApi::updateActiveInfo());
    const Json::Value days = stats()["activeDays"];
    ASSERT_EQ(1u, days.size());
    EXPECT_EQ(NubiConfig::GetDayStr(), days[0].asString());
}

TEST_F(UsageLogTest, AnInterruptedFilingIsFinishedNextTime) {
    NubiApi::StatLog("pinyinCount", 1);
    // Imitates a filing that stopped after setting the cache aside but before adding it up. The
    // next count goes into a fresh cache, and the filing must take both files: 1 + 1 = 2.
    // Overwriting or skipping the leftover would give 1.
    std::rename(servicePath("logs/count-cache.jsonl").c_str(), servicePath("logs/count-cache.jsonl.filing").c_str());
    NubiApi::StatLog("pinyinCount", 1);
    ASSERT_EQ(0, NubiApi::uploadAllCacheLog());
    EXPECT_EQ(2, stats()["counts"][NubiConfig::GetDayStr()]["pinyinCount"].asInt());
}

}  // namespace
}  // namespace nubitest
