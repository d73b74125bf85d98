// Brings the ink of one character onto the classifier's canvas.
//
// The classifier compares absolute positions on a fixed square canvas, so ink
// written small, large or off-centre must be moved there first: a small 人
// left where it was drawn reads as 汩. The ink's bounding box is scaled,
// aspect kept, to fill the canvas less a margin, and centred. Stroke order and
// count are left alone; they are features the classifier relies on.
#pragma once

#include <vector>

#include "geometry.h"

namespace scrivo {

constexpr int kCanvasSize = 1000;
constexpr int kCanvasMargin = 100;

// strokes must be non-empty strokes; the result has the same shape.
std::vector<Stroke> normaliseToCanvas(const std::vector<Stroke>& strokes);

}  // namespace scrivo
