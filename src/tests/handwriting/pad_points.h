// Points documents written the way the handwriting pad writes them.
#pragma once

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<int, int>> TestStroke;

// {"points": [{"x":10, "y":50},{"x":90, "y":50},{"x":-1,"y":-1},...]}
inline std::string PadPoints(const std::vector<TestStroke>& strokes) {
    std::string text = "{\"points\": [";
    bool first = true;
    for (const TestStroke& stroke : strokes) {
        for (const auto& p : stroke) {
            if (!first) text += ",";
            first = false;
            text += "{\"x\":" + std::to_string(p.first) + ", \"y\":" + std::to_string(p.second) + "}";
        }
        text += ",{\"x\":-1,\"y\":-1}";
    }
    return text + "]}";
}

// A straight stroke from (x0, y0) to (x1, y1) sampled every few units.
inline TestStroke Line(int x0, int y0, int x1, int y1, int steps = 12) {
    TestStroke stroke;
    for (int i = 0; i <= steps; ++i) stroke.emplace_back(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    return stroke;
}
