// How well each stroke of the ink fits each of the five stroke kinds of the
// stroke table (stroke_table.h), and how well a whole character's strokes
// fit one writing order.
//
// The classifier alone confuses characters whose outlines are alike but whose
// strokes are not (女 with 妓, whose first three strokes it resembles; 山
// with 入): the kinds of the strokes, which a person drawing with a mouse gets
// right far more reliably than the proportions, tell them apart.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "geometry.h"

namespace scrivo {

// Cost per kind 1..5 (index 0 unused): 0 the stroke is plainly of that kind,
// up to 1 it plainly is not.
using KindCosts = std::array<double, 6>;

// stroke on the classifier's canvas (normaliser.h); not empty.
KindCosts kindCostsOf(const Stroke& stroke);

// The cost of reading the ink's strokes (their kind costs, in writing order)
// as the given order of kinds: the kind costs summed, and a whole stroke for
// each stroke too many or too few.
double orderCost(const std::vector<KindCosts>& ink, const std::string& order);

}  // namespace scrivo
