// Recognition of the ink of one character.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry.h"
#include "zinnia_model.h"

namespace scrivo {

struct CharacterReading {
    // Best first, radical-only forms dropped unless there is nothing else.
    std::vector<Candidate> candidates;
    // The classifier's own first choice was a radical-only form: the ink is
    // more likely part of a character (the 亻 of 什) than a character.
    bool looksLikeComponent = false;
    float componentScore = 0;  // that form's score, when looksLikeComponent
};

// Reads the strokes (in writing order, any size or position), keeping at most
// maxCandidates. No strokes, or far more than any character has, give no
// candidates; false only when the classifier fails.
bool recogniseCharacter(const ZinniaModel& model, const std::vector<Stroke>& strokes,
                        std::size_t maxCandidates, CharacterReading& out);

}  // namespace scrivo
