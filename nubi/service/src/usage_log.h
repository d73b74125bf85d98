// Usage statistics and logs. StatLog, OpLog and the monitor calls append one
// JSON line to a cache in logs/ and return at once: no service lock, no
// fsync. uploadAllCacheLog files the caches: counts are added to the daily
// totals in logs/stats.json, other records are appended to
// logs/records.jsonl (one older generation kept as records.1.jsonl).
//
// An appender holds a shared flock on the cache file while it writes; the
// filing step takes it exclusively to rename the cache away, and appenders
// that find the file renamed under them open the new one. So no line is lost
// or half-filed, whatever process writes.
#pragma once

#include <string>

namespace nubi {

constexpr size_t kMaxCacheBytes = 8u << 20;
constexpr size_t kMaxRecordsBytes = 4u << 20;
constexpr size_t kMaxEventNameBytes = 128;
constexpr size_t kMaxRecordJsonBytes = 64u << 10;
constexpr int kKeptDays = 400;

int cacheCount(const std::string& event, int count);
// kind: "op", "monitor" or "monitors"; json is kept parsed when it parses,
// else as text.
int cacheRecord(const char* kind, const std::string& name, const std::string& json);

int recordActiveDay();
int fileCachedLogs();

}  // namespace nubi
