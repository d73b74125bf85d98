// The usage reports of the companion programs, handed to the online-service
// library. The module plugs one into GrpcWapper::setUsageReporter().
#pragma once

#include "usageReporter.h"

class NubiUsageReporter : public UsageReporter {
public:
    // Results of the library are not used: a failed report is not retried.
    void statLog(const std::string& name, int count) override;
    void opLog(const std::string& name, const std::string& kvjson) override;
    void monitorLog(const std::string& name, const std::string& kvjson) override;
    void monitorLogs(const std::string& name, const std::string& kvjsonarr) override;
};
