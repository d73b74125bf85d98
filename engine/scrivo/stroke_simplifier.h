// Thins strokes before classification.
//
// The classifier's cost grows with the corners it finds in a stroke, and a
// scribbled stroke of a thousand zigzag points takes it most of a minute. Each
// stroke is reduced to the points that shape it (Douglas-Peucker within a
// small tolerance) and, if still too many, to an even selection of them.
#pragma once

#include <cstddef>

#include "geometry.h"

namespace scrivo {

// tolerance in the stroke's units; the first and last points always stay and
// the result never has more than maxPoints (at least 2) points.
Stroke simplifyStroke(const Stroke& stroke, double tolerance, std::size_t maxPoints);

}  // namespace scrivo
