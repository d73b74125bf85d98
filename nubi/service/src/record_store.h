// JSON records kept one file per key in a sub-folder of the service folder
// (accounts/, verify/). Keys are base64url hashes, so they are safe names.
#pragma once

#include <json/json.h>

#include <string>

#include "service_context.h"
#include "store_files.h"

namespace nubi {

ReadStatus loadRecord(const ServiceContext& ctx, const char* folder, const std::string& key, Json::Value& out,
                      std::string& error);
// The same as a result code: rc::kOk, `missingCode` when there is no record,
// rc::kStorage (logged) when it cannot be read.
int loadRecordOr(const ServiceContext& ctx, const char* folder, const std::string& key, int missingCode,
                 Json::Value& out);
bool saveRecord(const ServiceContext& ctx, const char* folder, const std::string& key, const Json::Value& record,
                std::string& error);
bool removeRecord(const ServiceContext& ctx, const char* folder, const std::string& key, std::string& error);

}  // namespace nubi
