// One open recognition: the ink received since it was opened and the
// candidates of its last update.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ink.h"
#include "line_recogniser.h"
#include "params.h"
#include "zinnia_model.h"

namespace scrivo {

class RecognitionSession {
public:
    // Points received so far, stroke ends included: the measure of the
    // per-recognition limit.
    std::uint64_t pointsReceived() const { return received_; }
    void addPoints(const std::vector<Point>& points);

    // Recognises all ink with the given parameters; a line takes the runs
    // it read before from lineReadings and leaves its own there. status
    // receives Inkra_RECOGNITION_* bits. Inkra_OK or Inkra_ERR_RECOGNITION.
    int update(const ZinniaModel& model, const Params& params, ReadingCache& lineReadings, std::uint64_t& status);

    // The candidates of the last update, best first (UTF-8).
    const std::vector<std::string>& candidates() const { return candidates_; }

private:
    Ink ink_;
    std::uint64_t received_ = 0;
    // What the candidates were computed from, so that an update with nothing
    // new costs nothing.
    bool inkChanged_ = true;
    Manner lastManner_ = Manner::SingleCharacter;
    std::size_t lastMaxCandidates_ = 0;
    std::vector<std::string> candidates_;
};

}  // namespace scrivo
