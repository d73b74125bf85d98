// A stand-in for libscrivo.so: records what the module calls and answers
// with scripted candidates.
#include "fake_scrivo.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "hwr/inkra.h"

namespace {

// Plays the handwriting library for the tests without recognising anything: an Inkra_ call writes
// its arguments to a journal, then returns the failure code scripted for it, or 0. The FakeInkra_
// calls script those codes and the candidates beforehand, and read back the journal and the
// collected points afterwards. Both groups work on the globals below and may run on different
// threads, so every exported function takes this mutex first.
std::mutex g_mutex;
std::string g_journal;
std::map<std::string, int> g_failures;
std::vector<uint16_t> g_result;
// Kept apart from g_result.size() because a scripted count may be negative: no units are stored
// then, yet the negative count is still returned.
int64_t g_resultCount = 0;
std::vector<Inkra_POINT_T> g_points;

// Call with g_mutex held. The mutex is not recursive, so locking it again here would hang the
// exported functions.
void note(const std::string& line) { g_journal += line + "\n"; }

// Needs g_mutex held, like note(). The lookup is by exact name, so a misspelt name given to
// FakeInkra_Fail is stored but has no effect.
int failure(const char* entryPoint) {
    auto it = g_failures.find(entryPoint);
    return it == g_failures.end() ? 0 : it->second;
}

}  // namespace

extern "C" {

INKRA_API const char* FakeInkra_Journal(void) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The returned pointer must outlive the lock, hence the static copy. The next call overwrites
    // it, so callers put the text into their own string before asking again.
    static std::string copy;
    copy = g_journal;
    return copy.c_str();
}

INKRA_API void FakeInkra_Fail(const char* entryPoint, int code) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_failures[entryPoint] = code;
}

INKRA_API void FakeInkra_SetResult(const uint16_t* units, int64_t count) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // A negative count would make an end pointer before the start; clamped to 0 it gives an empty
    // range.
    g_result.assign(units, units + std::max<int64_t>(count, 0));
    g_resultCount = count;
}

INKRA_API int64_t FakeInkra_PointCount(void) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int64_t>(g_points.size());
}

// The index must be below FakeInkra_PointCount(); at() throws std::out_of_range otherwise, also
// for a negative index, which turns into a huge size_t.
INKRA_API void FakeInkra_Point(int64_t index, int16_t* x, int16_t* y) {
    std::lock_guard<std::mutex> lock(g_mutex);
    *x = g_points.at(static_cast<size_t>(index)).x;
    *y = g_points.at(static_cast<size_t>(index)).y;
}

INKRA_API void FakeInkra_Reset(void) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_journal.clear();
    g_failures.clear();
    g_result.clear();
    g_resultCount = 0;
    g_points.clear();
}

INKRA_API Inkra_RET Inkra_Init(const void*, uint64_t modelSize) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Written before the failure is looked up, so a call that fails still shows in the journal.
    note("Init " + std::to_string(modelSize));
    return failure("Inkra_Init");
}

INKRA_API Inkra_RET Inkra_LoadFSTMem(const INKRA_FST_PARAM* blocks) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("LoadFSTMem " + std::to_string(blocks->syllableTableSize) + " " + std::to_string(blocks->symbolMapSize) + " " +
         std::to_string(blocks->mainDictSize) + " " + std::to_string(blocks->nocommonDictSize) + " " +
         std::to_string(blocks->tradSimpleSize));
    return failure("Inkra_LoadFSTMem");
}

INKRA_API Inkra_RET Inkra_SetParam(Inkra_PARAM param, uint64_t value) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("SetParam " + std::to_string(static_cast<int>(param)) + " " + std::to_string(value));
    return failure("Inkra_SetParam");
}

INKRA_API Inkra_RET Inkra_InitRealTimeRecog(void) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("InitRealTimeRecog");
    return failure("Inkra_InitRealTimeRecog");
}

INKRA_API Inkra_RET Inkra_SetWritingArea(const Inkra_RECT* area) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("SetWritingArea " + std::to_string(area->left) + " " + std::to_string(area->top) + " " +
         std::to_string(area->right) + " " + std::to_string(area->bottom));
    return failure("Inkra_SetWritingArea");
}

INKRA_API Inkra_RET Inkra_ProcessPoints(const Inkra_POINT_T* points, uint64_t count) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("ProcessPoints " + std::to_string(count));
    const int rc = failure("Inkra_ProcessPoints");
    // Points of a failing call are not kept, though the journal has its line.
    if (rc == 0) g_points.insert(g_points.end(), points, points + count);
    return rc;
}

INKRA_API Inkra_RET Inkra_UpdateRecogResult(int mode, uint64_t* status) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("UpdateRecogResult " + std::to_string(mode));
    if (status) *status = Inkra_RECOGNITION_UPDATED;
    return failure("Inkra_UpdateRecogResult");
}

INKRA_API int64_t Inkra_GetRecogResult(uint16_t* buffer, uint64_t capacity, uint64_t* count, int32_t options) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("GetRecogResult " + std::to_string(capacity) + " " + std::to_string(options));
    // The number of units goes back as the return value; this output stays 0.
    if (count) *count = 0;
    if (const int rc = failure("Inkra_GetRecogResult")) return rc;
    const size_t copied = std::min<size_t>(g_result.size(), capacity);
    std::copy(g_result.begin(), g_result.begin() + static_cast<long>(copied), buffer);
    // Not limited to what was copied: 1500 scripted units and a capacity of 1024 copy 1024 units
    // and return 1500, so the caller must apply its own limit.
    return g_resultCount;
}

INKRA_API Inkra_RET Inkra_ExitRealTimeRecog(int32_t options) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("ExitRealTimeRecog " + std::to_string(options));
    return failure("Inkra_ExitRealTimeRecog");
}

INKRA_API Inkra_RET Inkra_UnLoadFSTMem(void) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("UnLoadFSTMem");
    return failure("Inkra_UnLoadFSTMem");
}

INKRA_API Inkra_RET Inkra_Exit(void) {
    std::lock_guard<std::mutex> lock(g_mutex);
    note("Exit");
    return failure("Inkra_Exit");
}

}  // extern "C"
