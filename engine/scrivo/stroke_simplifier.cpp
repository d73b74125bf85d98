#include "stroke_simplifier.h"

#include <cmath>
#include <utility>
#include <vector>

namespace scrivo {

namespace {

constexpr std::size_t kMaxInputFactor = 32;

double distanceToChord(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / length;
}

// Douglas-Peucker with an explicit stack: a stroke of many thousand points
// must not recurse as deep.
std::vector<bool> shapingPoints(const Stroke& stroke, double tolerance) {
    std::vector<bool> keep(stroke.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, stroke.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = -1;
        std::size_t index = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = distanceToChord(stroke[i], stroke[first], stroke[last]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        if (farthest > tolerance) {
            keep[index] = true;
            spans.emplace_back(first, index);
            spans.emplace_back(index, last);
        }
    }
    return keep;
}

// An even selection of `count` points of the stroke, its ends included.
Stroke evenSelection(const Stroke& stroke, std::size_t count) {
    if (stroke.size() <= count) return stroke;
    Stroke even;
    even.reserve(count);
    for (std::size_t k = 0; k < count; ++k) even.push_back(stroke[k * (stroke.size() - 1) / (count - 1)]);
    return even;
}

}  // namespace

Stroke simplifyStroke(const Stroke& stroke, double tolerance, std::size_t maxPoints) {
    if (maxPoints < 2) maxPoints = 2;
    // Douglas-Peucker can cost the square of the points; a stroke far longer
    // than any pen stroke is thinned evenly first.
    const Stroke bounded = evenSelection(stroke, kMaxInputFactor * maxPoints);
    if (bounded.size() <= 2) return bounded;
    const std::vector<bool> keep = shapingPoints(bounded, tolerance);
    Stroke shaped;
    for (std::size_t i = 0; i < bounded.size(); ++i) {
        if (keep[i]) shaped.push_back(bounded[i]);
    }
    return evenSelection(shaped, maxPoints);
}

}  // namespace scrivo
