// The handwriting pad's points document and the ink's writing area.
//
// Document: {"points": [{"x": 10, "y": 20}, ..., {"x": -1, "y": -1}, ...]}
// in canvas coordinates, in drawing order; (-1, -1) ends a stroke. "x" or
// "y" missing or null reads 0, true and false read 1 and 0, fractions are
// cut toward zero. A coordinate beyond the 16 bits the recogniser takes is
// clamped to its range, so ink far outside the canvas stays on its side
// instead of wrapping around to the other.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hwr/inkra.h"

namespace hwr {

// The most points one request may carry; the recogniser takes no more in
// one call.
const size_t kMaxPoints = 20000;

// Fills `points` from the document. On failure `fault` gets the text the
// pad is answered with: "Failed to parse json string", "Empty points"
// (missing, null or empty), "Too many points", or a short description of a
// document of the wrong shape.
bool ParsePoints(const std::string& document, std::vector<Inkra_POINT_T>& points, std::string& fault);

// The smallest rectangle around the ink, stroke ends left out. Ink without
// any point gives the inverted area {65535, 65535, 0, 0}.
Inkra_RECT InkBounds(const std::vector<Inkra_POINT_T>& points);

}  // namespace hwr
