// The dictation's use of the online-service library: the quota's settings
// and the usage report.
#pragma once

#include <memory>
#include <string>

#include "dictationQuota.h"

// NubiConfig as a QuotaStore.
std::unique_ptr<QuotaStore> makeNubiQuotaStore();
// NubiApi::OpLog(name, kvjson); the result is not used.
void nubiReportUsage(const std::string& name, const std::string& kvjson);
