// The dictation's use of the online-service library: the quota's settings
// and the usage report.
#pragma once

#include <string>

#include "dictationQuota.h"

// NubiConfig as a QuotaStore.
QuotaStore& nubiQuotaStore();
// NubiApi::OpLog(name, kvjson); the result is not used.
void nubiReportUsage(const std::string& name, const std::string& kvjson);
