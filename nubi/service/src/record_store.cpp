/*
 * Maps a folder and key to `<folder>/<key>.json` under the service root and loads, saves or
 * removes the JSON there. The functions share one path rule, so a record saved under a key is
 * found again under the same one. The caller's ServiceContext must stay alive from load to save,
 * because its lock is what makes a read-modify-write whole.
 */
#include "record_store.h"

#include "json_text.h"
#include "nubi/NubiResult.h"

namespace nubi {

namespace {
std::string recordPath(const ServiceContext& ctx, const char* folder, const std::string& key) {
    return ctx.path(std::string(folder) + "/" + key + ".json");
}
}  // namespace

ReadStatus loadRecord(const ServiceContext& ctx, const char* folder, const std::string& key, Json::Value& out,
                      std::string& error) {
    ReadStatus status = loadJsonFile(recordPath(ctx, folder, key), out, error);
    // JSON such as `[]` has no named members to look up, so a record of that shape counts as
    // Failed, not Missing.
    if (status == ReadStatus::Ok && !out.isObject()) {
        error = "record is not an object: " + recordPath(ctx, folder, key);
        return ReadStatus::Failed;
    }
    return status;
}

int loadRecordOr(const ServiceContext& ctx, const char* folder, const std::string& key, int missingCode,
                 Json::Value& out) {
    std::string error;
    switch (loadRecord(ctx, folder, key, out, error)) {
    case ReadStatus::Ok:
        return rc::kOk;
    case ReadStatus::Missing:
        return missingCode;
    case ReadStatus::Failed:
        break;
    }
    return ctx.storageFailure(error);
}

bool saveRecord(const ServiceContext& ctx, const char* folder, const std::string& key, const Json::Value& record,
                std::string& error) {
    return saveJsonFile(recordPath(ctx, folder, key), record, error);
}

bool removeRecord(const ServiceContext& ctx, const char* folder, const std::string& key, std::string& error) {
    return removeFile(recordPath(ctx, folder, key), error);
}

}  // namespace nubi
