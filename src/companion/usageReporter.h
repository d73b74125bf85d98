// Where the companion programs' usage reports ("logStat", "logOp",
// "logMonitor", "logMonitors") go: the online-service library. The module
// plugs its implementation into GrpcWapper::setUsageReporter(). Calls come
// from the companion server's process threads, one report at a time.
#pragma once

#include <string>

class UsageReporter {
public:
    virtual void statLog(const std::string& name, int count) = 0;
    virtual void opLog(const std::string& name, const std::string& kvjson) = 0;
    virtual void monitorLog(const std::string& name, const std::string& kvjson) = 0;
    virtual void monitorLogs(const std::string& name, const std::string& kvjsonarr) = 0;

protected:
    ~UsageReporter() = default;
};
