/*
 * Connects the dictation to the online-service library by forwarding calls: quota settings go to
 * NubiConfig and usage reports to NubiApi.
 */
#include "dictationNubi.h"

#include "nubi/NubiApi.h"
#include "nubi/NubiConfig.h"

namespace {

// Has no state of its own, so separate instances work on the same NubiConfig settings.
class NubiQuotaStore : public QuotaStore {
public:
    void initConfig() override { NubiConfig::initConfig(); }
    std::string getValue(const std::string& key, const std::string& def) override {
        return NubiConfig::getValue(key, def);
    }
    void setValue(const std::string& key, const std::string& value) override { NubiConfig::setValue(key, value); }
    std::string today() override { return NubiConfig::GetDayStr(); }
    std::string nickname() override { return NubiConfig::getNickname(); }
};

}  // namespace

std::unique_ptr<QuotaStore> makeNubiQuotaStore() { return std::unique_ptr<QuotaStore>(new NubiQuotaStore()); }

// Its signature lets IatControl install it directly as the wrapper's usage reporter.
void nubiReportUsage(const std::string& name, const std::string& kvjson) { NubiApi::OpLog(name, kvjson); }
