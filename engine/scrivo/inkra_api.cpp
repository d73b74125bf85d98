// The C entry points of libscrivo.so. Each one serialises on one lock and
// keeps C++ exceptions from crossing into the caller.
#include <mutex>
#include <new>

#include "engine.h"
#include "hwr/inkra.h"

namespace {

// Created on first use, which C++ makes safe even when two threads arrive together. guarded() asks
// for the lock before the engine, so at program end the engine is destroyed first.
std::mutex& engineLock() {
    static std::mutex lock;
    return lock;
}

// Call only from guarded(), with the lock held: the Engine has no locking of its own.
scrivo::Engine& engine() {
    static scrivo::Engine instance;
    return instance;
}

// The return type follows the Engine method, so the error codes also fit the 64-bit result of
// Inkra_GetRecogResult. The engine is fetched inside the try, so a failure while constructing it
// becomes an error code too. An exception undoes nothing: whatever the method had already changed
// stays changed.
template <typename Call>
auto guarded(Call call) -> decltype(call(engine())) {
    std::lock_guard<std::mutex> hold(engineLock());
    try {
        return call(engine());
    } catch (const std::bad_alloc&) {
        return Inkra_ERR_OUT_OF_MEMORY;
    } catch (...) {
        return Inkra_ERR_INTERNAL;
    }
}

}  // namespace

extern "C" {

Inkra_RET Inkra_Init(const void* modelData, uint64_t modelSize) {
    return guarded([&](scrivo::Engine& e) { return e.init(modelData, modelSize); });
}

Inkra_RET Inkra_LoadFSTMem(const INKRA_FST_PARAM* blocks) {
    return guarded([&](scrivo::Engine& e) { return e.loadBlocks(blocks); });
}

Inkra_RET Inkra_SetParam(Inkra_PARAM param, uint64_t value) {
    return guarded([&](scrivo::Engine& e) { return e.setParam(param, value); });
}

Inkra_RET Inkra_InitRealTimeRecog(void) {
    return guarded([&](scrivo::Engine& e) { return e.startRecognition(); });
}

Inkra_RET Inkra_SetWritingArea(const Inkra_RECT* area) {
    return guarded([&](scrivo::Engine& e) { return e.setWritingArea(area); });
}

Inkra_RET Inkra_ProcessPoints(const Inkra_POINT_T* points, uint64_t count) {
    return guarded([&](scrivo::Engine& e) { return e.processPoints(points, count); });
}

Inkra_RET Inkra_UpdateRecogResult(int mode, uint64_t* status) {
    return guarded([&](scrivo::Engine& e) { return e.update(mode, status); });
}

// Negative values are errors, others the number of units written. The engine zeroes count before
// its checks, so a refused call leaves no stale number there.
int64_t Inkra_GetRecogResult(uint16_t* buffer, uint64_t capacity, uint64_t* count, int32_t options) {
    return guarded([&](scrivo::Engine& e) { return e.result(buffer, capacity, count, options); });
}

Inkra_RET Inkra_ExitRealTimeRecog(int32_t options) {
    return guarded([&](scrivo::Engine& e) { return e.stopRecognition(options); });
}

Inkra_RET Inkra_UnLoadFSTMem(void) {
    return guarded([&](scrivo::Engine& e) { return e.unloadBlocks(); });
}

// Empties the one Engine but does not destroy it, so Inkra_Init may follow.
Inkra_RET Inkra_Exit(void) {
    return guarded([&](scrivo::Engine& e) { return e.exit(); });
}

}  // extern "C"
