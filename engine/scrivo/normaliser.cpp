/*
 * Maps a character's ink onto the square canvas with one scale for both axes, so its proportions
 * survive.
 */
#include "normaliser.h"

#include <algorithm>
#include <cmath>

namespace scrivo {

std::vector<Stroke> normaliseToCanvas(const std::vector<Stroke>& strokes) {
    std::vector<Stroke> out;
    if (strokes.empty()) return out;

    const Box box = boxOf(strokes);
    // The longer side decides the scale. A box 200 wide and 100 high gets 800 / 200 = 4 and
    // becomes 800 by 400; the offsets are then 100 across and 300 down, which centres it.
    const double extent = std::max(box.width(), box.height());
    const double room = kCanvasSize - 2 * kCanvasMargin;
    // A single dot has no extent; it lands in the middle of the canvas.
    const double scale = extent > 0 ? room / extent : 0.0;
    const double offsetX = (kCanvasSize - box.width() * scale) / 2.0;
    const double offsetY = (kCanvasSize - box.height() * scale) / 2.0;

    out.reserve(strokes.size());
    for (const Stroke& stroke : strokes) {
        Stroke mapped;
        mapped.reserve(stroke.size());
        for (const Point& p : stroke) {
            mapped.push_back(Point{static_cast<int>(std::lround(offsetX + (p.x - box.left) * scale)),
                                   static_cast<int>(std::lround(offsetY + (p.y - box.top) * scale))});
        }
        out.push_back(std::move(mapped));
    }
    return out;
}

}  // namespace scrivo
