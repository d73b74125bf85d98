#include "zinnia_features.h"

#include <algorithm>
#include <cmath>

namespace scrivo {

namespace {

// A stroke is split recursively at its point farthest from the chord while
// that point stands off it by more than this (squared, in unit-square
// units); segment k's halves are 2k+1 and 2k+2.
constexpr float kSplitError = 0.001f;
// Segments past this one are not described.
constexpr std::size_t kMaxSegment = 50;

// The expressions below keep zinnia's mix of float and double: a value
// computed in double and stored as float rounds differently from the same
// value computed in float.
float distance(const UnitPoint& a, const UnitPoint& b) {
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    return std::sqrt(x * x + y * y);
}

float distanceFromCentre(const UnitPoint& a) {
    const float x = a.x - 0.5;
    const float y = a.y - 0.5;
    return std::sqrt(x * x + y * y);
}

// The measures of the segment first..last, at offset + 1..12.
template <typename Add>
void basicFeatures(int offset, const UnitPoint& first, const UnitPoint& last, Add add) {
    add(offset + 1, 10 * distance(first, last));
    add(offset + 2, std::atan2(last.y - first.y, last.x - first.x));
    add(offset + 3, 10 * (first.x - 0.5));
    add(offset + 4, 10 * (first.y - 0.5));
    add(offset + 5, 10 * (last.x - 0.5));
    add(offset + 6, 10 * (last.y - 0.5));
    add(offset + 7, std::atan2(first.y - 0.5, first.x - 0.5));
    add(offset + 8, std::atan2(last.y - 0.5, last.x - 0.5));
    add(offset + 9, 10 * distanceFromCentre(first));
    add(offset + 10, 10 * distanceFromCentre(last));
    add(offset + 11, 5 * (last.x - first.x));
    add(offset + 12, 5 * (last.y - first.y));
}

// The point of first..last-1 farthest from the chord first-last, and that
// distance squared over the chord's length squared.
float farthestFromChord(const UnitPoint* first, const UnitPoint* last, const UnitPoint** best) {
    if (first == last) return 0.0f;
    const float a = last->x - first->x;
    const float b = last->y - first->y;
    const float c = last->y * first->x - last->x * first->y;
    float max = -1.0f;
    for (const UnitPoint* n = first; n != last; ++n) {
        const float d = std::fabs((a * n->y) - (b * n->x) + c);
        if (d > max) {
            max = d;
            *best = n;
        }
    }
    return max * max / (a * a + b * b);
}

struct Segment {
    const UnitPoint* first = nullptr;
    const UnitPoint* last = nullptr;
};

void split(const UnitPoint* first, const UnitPoint* last, std::size_t id, std::vector<Segment>& segments) {
    if (segments.size() <= id) segments.resize(id + 1);
    segments[id] = Segment{first, last};
    if (first == last) return;
    const UnitPoint* best = nullptr;
    if (farthestFromChord(first, last, &best) > kSplitError) {
        split(first, best, id * 2 + 1, segments);
        split(best, last, id * 2 + 2, segments);
    }
}

}  // namespace

std::vector<StrokeFeatures> strokeFeatures(const std::vector<Stroke>& canvasStrokes, int canvasSize) {
    std::vector<StrokeFeatures> out;
    out.reserve(canvasStrokes.size());
    std::vector<UnitPoint> points;
    std::vector<Segment> segments;
    for (const Stroke& stroke : canvasStrokes) {
        points.clear();
        for (const Point& p : stroke) {
            points.push_back(UnitPoint{static_cast<float>(1.0 * p.x / canvasSize),
                                       static_cast<float>(1.0 * p.y / canvasSize)});
        }
        StrokeFeatures features;
        features.first = points.front();
        features.last = points.back();
        segments.clear();
        split(&points.front(), &points.back(), 0, segments);
        const auto add = [&features](int index, float value) { features.shape.push_back(Feature{index, value}); };
        for (std::size_t i = 0; i < segments.size() && i <= kMaxSegment; ++i) {
            if (!segments[i].first) continue;
            basicFeatures(static_cast<int>(20 * i), *segments[i].first, *segments[i].last, add);
        }
        out.push_back(std::move(features));
    }
    return out;
}

void moveFeatures(const UnitPoint& from, const UnitPoint& to, MoveFeatures& out) {
    out[0] = 0;
    basicFeatures(0, from, to, [&out](int index, float value) { out[index] = value; });
}

std::vector<Feature> featureVector(const std::vector<StrokeFeatures>& strokes,
                                   const std::vector<std::size_t>& order) {
    std::vector<Feature> vector{Feature{0, 1.0f}};
    for (std::size_t position = 0; position < order.size(); ++position) {
        const StrokeFeatures& stroke = strokes[order[position]];
        for (const Feature& f : stroke.shape) {
            vector.push_back(Feature{static_cast<int>(position) * kStrokeBlock + f.index, f.value});
        }
        if (position > 0) {
            MoveFeatures move;
            moveFeatures(strokes[order[position - 1]].last, stroke.first, move);
            const int offset = kMoveBase + static_cast<int>(position) * kStrokeBlock;
            for (int m = 1; m <= kMeasures; ++m) vector.push_back(Feature{offset + m, move[m]});
        }
    }
    const int count = static_cast<int>(order.size());
    vector.push_back(Feature{kCountBase, static_cast<float>(count)});
    vector.push_back(Feature{kCountBase + count, 10.0f});
    std::stable_sort(vector.begin(), vector.end(),
                     [](const Feature& a, const Feature& b) { return a.index < b.index; });
    return vector;
}

}  // namespace scrivo
