#include "geometry.h"

#include <algorithm>

namespace scrivo {

void Box::include(const Point& p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
}

void Box::include(const Box& b) {
    left = std::min(left, b.left);
    right = std::max(right, b.right);
    top = std::min(top, b.top);
    bottom = std::max(bottom, b.bottom);
}

Box boxOf(const Stroke& stroke) {
    // Seeded from the first point so that no sentinel value can leak into
    // the result.
    const Point& first = stroke.front();
    Box box{first.x, first.y, first.x, first.y};
    for (const Point& p : stroke) box.include(p);
    return box;
}

Box boxOf(const std::vector<Stroke>& strokes) {
    Box box = boxOf(strokes.front());
    for (const Stroke& s : strokes) box.include(boxOf(s));
    return box;
}

}  // namespace scrivo
