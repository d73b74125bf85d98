/*
 * Collects usage events in append-only caches and later files them into lasting statistics and
 * record logs. Appending takes no service lock: it uses a flock on the cache file itself, shared
 * among appenders, so it never waits for a ServiceContext. Filing runs under a ServiceContext,
 * briefly takes that flock exclusively to rename the cache aside, then works on the renamed copy
 * while appenders start a new file. The copy is deleted last, so one left by a failed run is
 * picked up by the next. Active days skip the caches and go straight into the statistics file.
 */
#include "usage_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <sstream>

#include "client_state.h"
#include "clock.h"
#include "diagnostics.h"
#include "json_text.h"
#include "local_time.h"
#include "nubi/NubiResult.h"
#include "service_context.h"
#include "service_folder.h"
#include "store_files.h"

namespace nubi {

namespace {

const char* const kCountCache = "logs/count-cache.jsonl";
const char* const kRecordCache = "logs/record-cache.jsonl";
const char* const kStats = "logs/stats.json";
const char* const kRecords = "logs/records.jsonl";
const char* const kOlderRecords = "logs/records.1.jsonl";
const char* const kFilingSuffix = ".filing";

int lockFile(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// The folder is made once per process and folder; the hot path then costs
// one open, flock, write and close.
bool ensureOnce(const std::string& root, bool again) {
    static std::mutex mutex;
    static std::set<std::string> ensured;
    std::lock_guard<std::mutex> lock(mutex);
    if (!again && ensured.count(root)) return true;
    std::string error;
    if (!ensureServiceFolder(root, error)) {
        logNote("usage cache: " + error);
        return false;
    }
    ensured.insert(root);
    return true;
}

enum class AppendResult { Done, Full, Failed, Retry };

// Makes one attempt to add a line and tells the caller whether another is worthwhile. ENOENT
// counts as Retry because O_CREAT creates the file but not its folder, which may have vanished
// since ensureOnce saw it.
AppendResult appendOnce(const std::string& path, const std::string& line) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno == ENOENT ? AppendResult::Retry : AppendResult::Failed;
    AppendResult result = AppendResult::Failed;
    struct stat opened {}, current {};
    // While this shared lock is held the filer cannot get its exclusive one, so a cache that still
    // has its name once the lock is taken keeps it until the close.
    if (lockFile(fd, LOCK_SH) == 0 && ::fstat(fd, &opened) == 0) {
        // The descriptor follows the file through a rename. If the path is gone or leads to
        // another inode, a write would land in a copy that is being filed and could be lost, so
        // nothing is written.
        if (::stat(path.c_str(), &current) != 0 || current.st_ino != opened.st_ino ||
            current.st_dev != opened.st_dev) {
            result = AppendResult::Retry;  // filed away while we waited
        } else if (static_cast<size_t>(opened.st_size) + line.size() > kMaxCacheBytes) {
            result = AppendResult::Full;
        } else if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
            result = AppendResult::Done;
        }
    }
    ::close(fd);
    return result;
}

int appendToCache(const char* cache, const Json::Value& record) {
    const std::string root = serviceRoot();
    if (!ensureOnce(root, false)) return rc::kStorage;
    const std::string path = root + "/" + cache;
    const std::string line = toJsonLine(record) + "\n";
    // The first Retry just opens the path anew, which is enough after a filing; later ones also
    // recreate a missing folder. Four tries bound the loop, and then the record is given up with
    // kStorage.
    for (int attempt = 0; attempt < 4; ++attempt) {
        switch (appendOnce(path, line)) {
        case AppendResult::Done:
            return rc::kOk;
        case AppendResult::Full:
            return rc::kCacheFull;
        case AppendResult::Failed:
            logNote(describeErrno("usage cache: cannot append to", path));
            return rc::kStorage;
        case AppendResult::Retry:
            // The folder may have been removed under a running process.
            if (attempt > 0 && !ensureOnce(root, true)) return rc::kStorage;
            break;
        }
    }
    return rc::kStorage;
}

// Moves the cache aside once every appender that opened it has finished.
// Returns the name it was moved to, or "" when there is no cache.
std::string takeCache(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::string();
    const std::string filing = path + kFilingSuffix;
    // The exclusive lock waits for appenders already writing, and the rename happens before the
    // lock goes, so an appender that gets its lock afterwards sees the changed path.
    bool moved = lockFile(fd, LOCK_EX) == 0 && ::rename(path.c_str(), filing.c_str()) == 0;
    ::close(fd);
    return moved ? filing : std::string();
}

Json::Value loadStats(const ServiceContext& ctx) {
    Json::Value stats;
    std::string error;
    if (loadJsonFile(ctx.path(kStats), stats, error) == ReadStatus::Failed) logNote("statistics reset: " + error);
    // From here on both members exist with the right type, so callers may index them without
    // checks, even after a missing file.
    if (!stats.isObject()) stats = Json::Value(Json::objectValue);
    if (!stats["counts"].isObject()) stats["counts"] = Json::Value(Json::objectValue);
    if (!stats["activeDays"].isArray()) stats["activeDays"] = Json::Value(Json::arrayValue);
    return stats;
}

// Drops the oldest days beyond kKeptDays ("YYYY-MM-DD" sorts by date).
void trimStats(Json::Value& stats) {
    std::vector<std::string> days = stats["counts"].getMemberNames();
    std::sort(days.begin(), days.end());
    // With 5 days stored and 3 to keep, i takes 0 and 1 and the two oldest go. Adding to i, not
    // subtracting from the unsigned size, avoids wrapping when fewer days are stored.
    for (size_t i = 0; i + kKeptDays < days.size(); ++i) stats["counts"].removeMember(days[i]);
    Json::Value& active = stats["activeDays"];
    while (active.size() > static_cast<Json::ArrayIndex>(kKeptDays)) {
        Json::Value dropped;
        active.removeIndex(0, &dropped);
    }
}

bool saveStats(const ServiceContext& ctx, Json::Value& stats, std::string& error) {
    trimStats(stats);
    return saveJsonFile(ctx.path(kStats), stats, error);
}

int fileCounts(const ServiceContext& ctx, const std::string& filing) {
    std::string text, error;
    if (readWholeFile(filing, text, error, true) == ReadStatus::Failed) return ctx.storageFailure(error);
    Json::Value stats = loadStats(ctx);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        Json::Value record;
        std::string ignored;
        if (!parseJsonText(line, record, ignored) || !record.isObject()) continue;
        const std::string event = stringField(record, "event");
        if (event.empty()) continue;
        Json::Value& day = stats["counts"][localDay(intField(record, "t"))];
        // Adds to the day's total: a stored 4 and a record of 3 give 7.
        day[event] = intField(day, event.c_str()) + intField(record, "count");
    }
    if (!saveStats(ctx, stats, error)) return ctx.storageFailure(error);
    return removeFile(filing, error) ? rc::kOk : ctx.storageFailure(error);
}

int fileRecords(const ServiceContext& ctx, const std::string& filing) {
    std::string text, error;
    if (readWholeFile(filing, text, error, true) == ReadStatus::Failed) return ctx.storageFailure(error);
    const std::string records = ctx.path(kRecords);
    struct stat st {};
    // When the new lines would push the log past its limit, the log becomes the older file,
    // replacing the previous one, and the append below starts a new log.
    if (::stat(records.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) + text.size() > kMaxRecordsBytes &&
        std::rename(records.c_str(), ctx.path(kOlderRecords).c_str()) != 0) {
        return ctx.storageFailure(describeErrno("cannot rotate", records));
    }
    if (!appendToFile(records, text, error)) return ctx.storageFailure(error);
    return removeFile(filing, error) ? rc::kOk : ctx.storageFailure(error);
}

using FileStep = int (*)(const ServiceContext&, const std::string&);

// Files what an interrupted earlier run left, then the current cache.
int fileCache(const ServiceContext& ctx, const char* cache, FileStep step) {
    const std::string path = ctx.path(cache);
    if (pathExists(path + kFilingSuffix)) {
        // The leftover must be filed first: takeCache renames onto the same name and would
        // overwrite it. If filing it fails, the return leaves both files for a later run.
        if (int status = step(ctx, path + kFilingSuffix)) return status;
    }
    const std::string filing = takeCache(path);
    return filing.empty() ? rc::kOk : step(ctx, filing);
}

}  // namespace

int cacheCount(const std::string& event, int count) {
    if (event.empty() || event.size() > kMaxEventNameBytes) return rc::kInvalidArgument;
    Json::Value record(Json::objectValue);
    record["t"] = nowSeconds();
    record["event"] = event;
    record["count"] = count;
    return appendToCache(kCountCache, record);
}

int cacheRecord(const char* kind, const std::string& name, const std::string& json) {
    if (name.empty() || name.size() > kMaxEventNameBytes || json.size() > kMaxRecordJsonBytes) {
        return rc::kInvalidArgument;
    }
    Json::Value record(Json::objectValue);
    record["t"] = nowSeconds();
    record["kind"] = kind;
    record["name"] = name;
    Json::Value data;
    std::string ignored;
    // Text that does not parse is kept as a JSON string, so `hello` is stored as "hello" and not
    // dropped.
    record["data"] = parseJsonText(json, data, ignored) ? data : Json::Value(json);
    return appendToCache(kRecordCache, record);
}

int recordActiveDay() {
    ServiceContext ctx;
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    if (state.uid().empty()) return rc::kNoIdentity;
    Json::Value stats = loadStats(ctx);
    const std::string today = localDay(nowSeconds());
    Json::Value& active = stats["activeDays"];
    for (const Json::Value& day : active) {
        if (day.isString() && day.asString() == today) return rc::kOk;
    }
    active.append(today);
    std::string error;
    return saveStats(ctx, stats, error) ? rc::kOk : ctx.storageFailure(error);
}

int fileCachedLogs() {
    ServiceContext ctx;
    if (ctx.status() != rc::kOk) return ctx.status();
    // Counts go first, and a failure there returns before the record cache is touched, so that
    // cache waits for a later call.
    if (int status = fileCache(ctx, kCountCache, fileCounts)) return status;
    if (int status = fileCache(ctx, kRecordCache, fileRecords)) return status;
    return rc::kOk;
}

}  // namespace nubi
