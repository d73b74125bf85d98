#include "dictationQuota.h"

#include "text_toolkit.h"
#include "vexlelog.h"

DictationQuota::Decision DictationQuota::check() {
    store_.initConfig();
    Decision d;
    d.day = store_.today();
    // A stored count that is no number leaves no uses.
    int count = 0;
    textkit::readLeadingInt(store_.getValue(kCountKey, std::to_string(kDaily)), &count);
    if (store_.getValue(kDayKey, "") != d.day) count = kDaily;
    d.left = count - 1;
    // With an account logged in the count goes on below zero.
    const std::string nickname = store_.nickname();
    VEXLELOG_DEBUG("FcitxRimeStartIat | getNickname:%s", nickname.c_str());
    d.allowed = d.left >= 0 || !nickname.empty();
    return d;
}

void DictationQuota::spend(const Decision& decision) {
    store_.setValue(kDayKey, decision.day);
    store_.setValue(kCountKey, std::to_string(decision.left));
    VEXLELOG_DEBUG("FcitxRimeStartIat | curdate:%s, cnt:%d", decision.day.c_str(), decision.left);
}
