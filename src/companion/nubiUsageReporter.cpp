/*
 * Passes each usage report unchanged to the matching NubiApi call on the caller's thread, with no
 * state, queue or lock of its own.
 */
#include "nubiUsageReporter.h"

#include "nubi/NubiApi.h"

void NubiUsageReporter::statLog(const std::string& name, int count) { NubiApi::StatLog(name, count); }

void NubiUsageReporter::opLog(const std::string& name, const std::string& kvjson) { NubiApi::OpLog(name, kvjson); }

void NubiUsageReporter::monitorLog(const std::string& name, const std::string& kvjson) {
    NubiApi::MonitorLog(name, kvjson);
}

void NubiUsageReporter::monitorLogs(const std::string& name, const std::string& kvjsonarr) {
    NubiApi::MonitorLogs(name, kvjsonarr);
}
