// Points, strokes and boxes in the caller's ink coordinates.
#pragma once

#include <vector>

namespace scrivo {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

using Stroke = std::vector<Point>;

// An inclusive box. Boxes are only made from real points, so an empty
// selection has no box at all rather than an inverted one.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    void include(const Point& p);
    void include(const Box& b);
};

// The box of one stroke; the stroke must not be empty.
Box boxOf(const Stroke& stroke);

// The box of several strokes; none may be empty and there must be at least one.
Box boxOf(const std::vector<Stroke>& strokes);

}  // namespace scrivo
