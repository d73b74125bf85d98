// The daily dictation quota: without a logged-in account, 100 dictations a
// day. The count lives in the online-service library's settings.
#pragma once

#include <string>

// The online-service library's settings as the quota needs them.
class QuotaStore {
public:
    virtual ~QuotaStore() = default;
    virtual void initConfig() = 0;
    virtual std::string getValue(const std::string& key, const std::string& def) = 0;
    virtual void setValue(const std::string& key, const std::string& value) = 0;
    virtual std::string today() = 0;     // compared for equality only
    virtual std::string nickname() = 0;  // empty when no account is logged in
};

class DictationQuota {
public:
    static constexpr int kDaily = 100;
    // The quota keeps a day of its own: the daily activity report stores its
    // day under "date", which must not stop the count from refilling.
    static constexpr const char* kDayKey = "iat_quota_date";
    static constexpr const char* kCountKey = "date_cnt";

    struct Decision {
        bool allowed = false;
        std::string day;  // today
        int left = 0;     // the count to store once the dictation started
    };

    explicit DictationQuota(QuotaStore& store) : store_(store) {}
    // Whether one more dictation may start now. Spends nothing.
    Decision check();
    // Stores the decision: called only when the dictation did start.
    void spend(const Decision& decision);

private:
    QuotaStore& store_;
};
