/*
 * Turns a JSON document of pen points into the recogniser's point array and measures the area the
 * ink covers. ParsePoints checks the document from the outside in and converts coordinate by
 * coordinate, stopping at the first fault. InkBounds works on the converted points, where the pair
 * (-1, -1) marks the end of a stroke and is not ink.
 */
#include "hwr_points.h"

#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace hwr {

namespace {

// Both coordinates must be -1: (-1, 5) is ordinary ink.
bool isStrokeEnd(const Inkra_POINT_T& p) { return p.x == -1 && p.y == -1; }

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t clampTo16(int64_t value) {
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

// One coordinate; false when it is neither a number, a boolean nor null, or
// a number outside the signed 32-bit range.
bool readCoordinate(const Json::Value& value, int16_t& out) {
    int64_t number = 0;
    if (value.isNull()) {
        number = 0;
    } else if (value.isBool()) {
        number = value.asBool() ? 1 : 0;
    } else if (value.isInt64()) {
        // Tested before isDouble, which in JsonCpp also accepts integers.
        number = value.asInt64();
    } else if (value.isDouble()) {
        // Fractions are cut toward zero: 2.9 gives 2 and -1.5 gives -1. The negated range test
        // also refuses NaN, and it has to precede the cast, which is undefined for values that do
        // not fit.
        const double cut = std::trunc(value.asDouble());
        if (!(cut >= std::numeric_limits<int32_t>::min() && cut <= std::numeric_limits<int32_t>::max())) return false;
        number = static_cast<int64_t>(cut);
    } else {
        return false;
    }
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
    // Two limits apply: 100000 passes the 32-bit check and is clamped to 32767, while 3000000000
    // is refused.
    out = clampTo16(number);
    return true;
}

}  // namespace

bool ParsePoints(const std::string& document, std::vector<Inkra_POINT_T>& points, std::string& fault) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(document.data(), document.data() + document.size(), &root, &errors);
    } catch (const std::exception&) {
        parsed = false;  // nesting beyond the reader's limit
    }
    if (!parsed) {
        fault = "Failed to parse json string";
        return false;
    }
    // Checked before the look-up by key, since JsonCpp throws for a key on an array or a plain
    // value.
    if (!root.isObject()) {
        fault = "the points document is not an object";
        return false;
    }
    const Json::Value& list = root["points"];
    if (list.isNull() || (list.isArray() && list.empty())) {
        fault = "Empty points";
        return false;
    }
    if (!list.isArray()) {
        fault = "\"points\" is not an array";
        return false;
    }
    // Checked before reserve, so the document cannot ask for more memory than kMaxPoints entries.
    if (list.size() > kMaxPoints) {
        fault = "Too many points";
        return false;
    }
    std::vector<Inkra_POINT_T> converted;
    converted.reserve(list.size());
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& item = list[i];
        if (!item.isObject() && !item.isNull()) {
            fault = "point " + std::to_string(i) + " is not an object";
            return false;
        }
        // A null item stays (0, 0), and a missing coordinate reads as null and so as 0.
        Inkra_POINT_T point{0, 0};
        if (item.isObject() && (!readCoordinate(item["x"], point.x) || !readCoordinate(item["y"], point.y))) {
            fault = "point " + std::to_string(i) + " has a coordinate that is not a 32-bit number";
            return false;
        }
        converted.push_back(point);
    }
    // `points` changes on success alone; `fault` is written on failure alone.
    points.swap(converted);
    return true;
}

Inkra_RECT InkBounds(const std::vector<Inkra_POINT_T>& points) {
    // Without ink this inverted box is returned, left beyond right.
    Inkra_RECT box{65535, 65535, 0, 0};
    bool first = true;
    for (const Inkra_POINT_T& p : points) {
        if (isStrokeEnd(p)) continue;
        if (first) {
            // The first ink point sets all four sides; starting from 0, a single point at (-5, -7)
            // would leave right and bottom at 0.
            box = Inkra_RECT{p.x, p.y, p.x, p.y};
            first = false;
            continue;
        }
        if (p.x < box.left) box.left = p.x;
        if (p.x > box.right) box.right = p.x;
        if (p.y < box.top) box.top = p.y;
        if (p.y > box.bottom) box.bottom = p.y;
    }
    return box;
}

}  // namespace hwr
