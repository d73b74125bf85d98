// Scores every class of the model for one character's ink read in several
// stroke orders, in one pass over the model.
//
// A class's score for an order is its bias plus the dot product of its
// weights with the ink's features in that order (zinnia_features.h). Only
// the stroke blocks and moves change from one order to the next, so the pass
// sums each class's weights of a stroke block against every stroke that
// stands there in some order, and each move block against every move made
// there; an order's score is then a sum of one such part per block. For the
// order as written it equals zinnia's own score.
#pragma once

#include <cstddef>
#include <vector>

#include "class_weights.h"
#include "stroke_orders.h"
#include "zinnia_features.h"

namespace scrivo {

struct ClassScore {
    std::size_t index = 0;  // the class in ClassWeights
    float score = 0;        // the best order's score less that order's cost
    std::size_t order = 0;  // which order gave it
};

constexpr std::size_t kMaxScoredStrokes = 99;

struct OrderScores {
    std::vector<ClassScore> best;  // the `keep` best classes, best first (ties by class index)
    std::size_t firstAsWritten = 0;  // the class zinnia itself puts first: the best in the order as written
};

// strokes: the ink's features, 1 to kMaxScoredStrokes of them (past that the
// stroke blocks would reach the moves'; nothing is scored); orders:
// permutations of all of its strokes, the order as written first.
OrderScores scoreClasses(const ClassWeights& classes, const std::vector<StrokeFeatures>& strokes,
                         const std::vector<StrokeOrder>& orders, std::size_t keep);

}  // namespace scrivo
