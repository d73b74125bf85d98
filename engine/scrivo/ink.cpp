#include "ink.h"

namespace scrivo {

void Ink::append(const std::vector<Point>& points) {
    for (const Point& p : points) {
        if (p == kStrokeEnd) {
            strokeOpen_ = false;  // several ends in a row make no empty strokes
            continue;
        }
        if (!strokeOpen_) {
            strokes_.emplace_back();
            strokeOpen_ = true;
        }
        Stroke& stroke = strokes_.back();
        // A pen resting in place repeats its position; the repeats carry no
        // shape and only cost time.
        if (!stroke.empty() && stroke.back() == p) continue;
        stroke.push_back(p);
        ++points_;
    }
}

void Ink::clear() {
    strokes_.clear();
    strokeOpen_ = false;
    points_ = 0;
}

}  // namespace scrivo
