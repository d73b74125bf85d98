// Straight-line handwriting for tests: characters described as polylines in
// a 100 x 100 box, placed and scaled anywhere, turned into the dense point
// stream a pen would give (one point every few units, (-1, -1) after every
// stroke).
#pragma once

#include <cmath>
#include <ostream>
#include <vector>

#include "geometry.h"

namespace scrivo {

// Readable points in test failure messages.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

namespace test {

using Polyline = std::vector<Point>;
using Glyph = std::vector<Polyline>;

// 一 二 十 王 小 口, drawn with straight lines in stroke order.
inline const Glyph kYi = {{{10, 50}, {90, 50}}};
inline const Glyph kEr = {{{25, 30}, {75, 30}}, {{10, 70}, {90, 70}}};
inline const Glyph kShi = {{{10, 50}, {90, 50}}, {{50, 10}, {50, 90}}};
inline const Glyph kWang = {{{20, 15}, {80, 15}}, {{25, 50}, {75, 50}}, {{50, 15}, {50, 85}}, {{10, 85}, {90, 85}}};
inline const Glyph kXiao = {{{50, 10}, {50, 85}, {45, 80}}, {{30, 40}, {15, 70}}, {{70, 40}, {85, 70}}};
inline const Glyph kKou = {{{20, 20}, {20, 80}}, {{20, 20}, {80, 20}, {80, 80}}, {{20, 80}, {80, 80}}};

struct Placement {
    double x = 0;  // where the glyph box's top-left corner goes
    double y = 0;
    double scale = 1;  // 1: the glyph box is 100 x 100 units
};

// The glyph's strokes at the placement, one point at least every `step` units.
inline std::vector<Stroke> strokesOf(const Glyph& glyph, Placement at, double step = 3) {
    std::vector<Stroke> strokes;
    for (const Polyline& line : glyph) {
        Stroke s;
        auto put = [&](double gx, double gy) {
            Point p{static_cast<int>(std::lround(at.x + gx * at.scale)),
                    static_cast<int>(std::lround(at.y + gy * at.scale))};
            if (s.empty() || !(s.back() == p)) s.push_back(p);
        };
        put(line[0].x, line[0].y);
        for (std::size_t i = 1; i < line.size(); ++i) {
            const double dx = (line[i].x - line[i - 1].x) * at.scale;
            const double dy = (line[i].y - line[i - 1].y) * at.scale;
            const int n = std::max(1, static_cast<int>(std::hypot(dx, dy) / step));
            for (int k = 1; k <= n; ++k) {
                put(line[i - 1].x + (line[i].x - line[i - 1].x) * double(k) / n,
                    line[i - 1].y + (line[i].y - line[i - 1].y) * double(k) / n);
            }
        }
        strokes.push_back(std::move(s));
    }
    return strokes;
}

// Strokes as the point stream of the C interface: (-1, -1) after each.
inline std::vector<Point> pointStream(const std::vector<Stroke>& strokes) {
    std::vector<Point> points;
    for (const Stroke& s : strokes) {
        points.insert(points.end(), s.begin(), s.end());
        points.push_back(Point{-1, -1});
    }
    return points;
}

inline std::vector<Stroke> concat(std::vector<Stroke> a, const std::vector<Stroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace test
}  // namespace scrivo
