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

// Readings of the runs of pieces classified in one open recognition. A line
// grows stroke by stroke and every update reads it whole; runs that did not
// change are taken from here instead of classified again. Strokes only ever
// grow at the end, so a run is known by its stroke indices and their point
// count.
class ReadingCache {
public:
    struct Key {
        std::vector<std::size_t> strokes;
        std::size_t points = 0;
        std::size_t maxCandidates = 0;
        bool operator<(const Key& o) const;
    };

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
