/*
 * Gathers ink and recognises it again only when the ink, manner or candidate limit has changed
 * since the last success; otherwise the stored candidates stand.
 */
#include "recognition_session.h"

#include "character_recogniser.h"
#include "hwr/inkra.h"

namespace scrivo {

void RecognitionSession::addPoints(const std::vector<Point>& points) {
    ink_.append(points);
    received_ += points.size();
    if (!points.empty()) inkChanged_ = true;
}

int RecognitionSession::update(const ZinniaModel& model, const Params& params, ReadingCache& lineReadings,
                               std::uint64_t& status) {
    status = 0;
    const bool stale = inkChanged_ || params.manner != lastManner_ ||
                       params.maxCandidates != lastMaxCandidates_;
    if (stale) {
        std::vector<std::string> fresh;
        if (params.manner == Manner::Line) {
            // A failure returns before anything is stored: the old candidates remain, status stays
            // 0 and the ink still counts as changed, so the next update tries again.
            if (!recogniseLine(model, ink_.strokes(), params.maxCandidates, lineReadings, fresh)) {
                return Inkra_ERR_RECOGNITION;
            }
        } else {
            CharacterReading reading;
            if (!recogniseCharacter(model, ink_.strokes(), params.maxCandidates, reading)) {
                return Inkra_ERR_RECOGNITION;
            }
            for (Candidate& c : reading.candidates) fresh.push_back(std::move(c.text));
        }
        // Must come before the move below, which replaces the old list. New ink that yields the
        // same list in the same order does not raise the flag.
        if (fresh != candidates_) status |= Inkra_RECOGNITION_UPDATED;
        candidates_ = std::move(fresh);
        inkChanged_ = false;
        lastManner_ = params.manner;
        lastMaxCandidates_ = params.maxCandidates;
    }
    status |= Inkra_RECOGNITION_FINISHED;
    return Inkra_OK;
}

}  // namespace scrivo
