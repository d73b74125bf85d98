// Recognition of a line of characters written side by side.
//
// The line is cut into pieces that certainly belong to one character each
// (line_segmenter); which runs of neighbouring pieces form the characters is
// then chosen by recognition: the reading whose characters the classifier is
// most sure of, summed over the line, wins. 川 read as one character scores
// better than as three strokes, 一 beside 口 better than 十 beside a broken 口.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "character_recogniser.h"
#include "geometry.h"
#include "zinnia_model.h"

namespace scrivo {

// Readings of the runs of pieces of the last line read. A line grows stroke
// by stroke and the pad asks for it whole after every stroke, each time in a
// new recognition until it is long; runs that did not change are taken from
// here instead of classified again. A run is known by its ink itself, so the
// readings serve whichever recognition sends the same strokes again.
class ReadingCache {
public:
    struct Key {
        std::string ink;  // the run's strokes, point by point
        std::size_t maxCandidates = 0;
        bool operator<(const Key& o) const;
    };
    static Key keyOf(const std::vector<Stroke>& ink, std::size_t maxCandidates);

    const CharacterReading* find(const Key& key) const;
    void store(Key key, CharacterReading reading);

private:
    std::map<Key, CharacterReading> entries_;
};

// Lines for the ink, best first: the first choices of every character joined,
// then that line with one character replaced by a runner-up, the runner-ups
// closest in score first. At most maxLines, none twice. Ink in hundreds of
// separate pieces (scattered dots) gives no lines. False only when the
// classifier fails.
bool recogniseLine(const ZinniaModel& model, const std::vector<Stroke>& strokes, std::size_t maxLines,
                   ReadingCache& cache, std::vector<std::string>& lines);

// The line candidates for characters already recognised (each list best first).
// Exposed for tests.
std::vector<std::string> combineLines(const std::vector<std::vector<Candidate>>& characters,
                                      std::size_t maxLines);

}  // namespace scrivo
