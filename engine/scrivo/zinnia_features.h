// The classifier's features of ink, computed here rather than inside zinnia
// so that one character can be scored in many stroke orders for little more
// than the price of one.
//
// zinnia describes ink by a sparse vector whose index says what a value is
// about: a stroke's shape sits in that stroke's block (stroke position times
// 1000, plus 20 per segment of the stroke's recursive split, plus 1..12 for
// the measure), the pen's move from one stroke to the next in a block of its
// own (100000 + position times 1000, plus 1..12), and the stroke count at
// 2000000. A model's score for a class is its bias plus the dot product of
// its weights with that vector. The values here are computed exactly as
// zinnia computes them (same float arithmetic), so the scores match its own.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry.h"

namespace scrivo {

struct Feature {
    int index = 0;
    float value = 0;
};

// A point on the unit square (ink coordinates over the canvas size).
struct UnitPoint {
    float x = 0;
    float y = 0;
};

// Index layout of the feature vector.
constexpr int kStrokeBlock = 1000;
constexpr int kMoveBase = 100000;
constexpr int kCountBase = 2000000;
// Measures per segment (indices 1..12 of a segment's 20).
constexpr int kMeasures = 12;

// One stroke's own features, with indices relative to its block (they do not
// depend on where the stroke stands in the order), and its ends for the moves.
struct StrokeFeatures {
    std::vector<Feature> shape;  // relative indices, ascending; may reach past 1000
    UnitPoint first;
    UnitPoint last;
};

// canvasStrokes: non-empty strokes on a canvas of canvasSize units square.
std::vector<StrokeFeatures> strokeFeatures(const std::vector<Stroke>& canvasStrokes, int canvasSize);

// The measures of the pen's move between two strokes, indices 1..12 (index
// 0 unused).
using MoveFeatures = float[kMeasures + 1];
void moveFeatures(const UnitPoint& from, const UnitPoint& to, MoveFeatures& out);

// zinnia's whole feature vector for the strokes in the given order (every
// stroke index once), sorted by index as zinnia sorts it; the bias feature
// (index 0, value 1) first.
std::vector<Feature> featureVector(const std::vector<StrokeFeatures>& strokes,
                                   const std::vector<std::size_t>& order);

}  // namespace scrivo
