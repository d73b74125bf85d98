// The library's whole state behind the C interface: the model, the
// parameters and the open recognition. Not thread-safe by itself; the C entry
// points serialise every call.
#pragma once

#include <cstdint>
#include <optional>

#include "hwr/inkra.h"
#include "params.h"
#include "recognition_session.h"
#include "zinnia_model.h"

namespace scrivo {

class Engine {
public:
    // One method per C entry point, same arguments, same results.
    int init(const void* modelData, std::uint64_t modelSize);
    int loadBlocks(const INKRA_FST_PARAM* blocks);
    int setParam(int param, std::uint64_t value);
    int startRecognition();
    int setWritingArea(const Inkra_RECT* area);
    int processPoints(const Inkra_POINT_T* points, std::uint64_t count);
    int update(int mode, std::uint64_t* status);
    std::int64_t result(std::uint16_t* buffer, std::uint64_t capacity, std::uint64_t* count,
                        std::int32_t options);
    int stopRecognition(std::int32_t options);
    int unloadBlocks();
    int exit();

private:
    ZinniaModel model_;
    Params params_;
    std::optional<RecognitionSession> session_;
    // Outlives the recognitions: the pad asks for a short line anew after
    // every stroke.
    ReadingCache lineReadings_;
};

}  // namespace scrivo
