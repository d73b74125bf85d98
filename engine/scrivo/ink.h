// The ink of one open recognition: strokes built from a point stream in which
// (-1, -1) ends the stroke in progress. The stream may arrive in pieces; a
// stroke left open by one piece is continued by the next.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry.h"

namespace scrivo {

class Ink {
public:
    static constexpr Point kStrokeEnd{-1, -1};

    void append(const std::vector<Point>& points);
    void clear();

    // Every stroke with at least one point, in writing order; the last one
    // may still be open.
    const std::vector<Stroke>& strokes() const { return strokes_; }
    bool empty() const { return strokes_.empty(); }
    // Points held, stroke ends and repeated points not counted.
    std::size_t pointCount() const { return points_; }

private:
    std::vector<Stroke> strokes_;
    bool strokeOpen_ = false;
    std::size_t points_ = 0;
};

}  // namespace scrivo
