#include "stroke_kinds.h"

#include <algorithm>
#include <cmath>

#include "normaliser.h"
#include "stroke_simplifier.h"

namespace scrivo {

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kRoom = kCanvasSize - 2 * kCanvasMargin;
// A corner that shapes the stroke stands this far off the chord...
const double kCornerTolerance = 0.06 * kRoom;
// ...and turns it by more than this (radians), between two legs each longer
// than kMinLeg: a hook or a turn. Wobbles and the bend of a falling stroke
// stay below.
constexpr double kMinTurn = 1.0;
const double kMinLeg = 0.08 * kRoom;
// How far (degrees) a direction may stray outside a kind's range before it
// no longer fits that kind at all.
constexpr double kSoftEdge = 15.0;
// The falling stroke along the foot of 辶 廴 走 runs nearly flat; one drawn
// flatter than falling right still half fits the kind.
constexpr double kFlatFallingEdge = 40.0;
// A dot is too short for its direction to say much: one drawn nearly
// straight down still half fits.
const double kDotLength = 0.15 * kRoom;
constexpr double kSteepDotEdge = 40.0;
// A straight stroke may still be a hook whose hook was left out.
constexpr double kStraightAsTurn = 1.0;
// A vertical stroke whose last third falls away to the left (the first
// stroke of 月 or 用) is a falling-left stroke to the stroke table.
constexpr double kTailShare = 1.0 / 3.0;

double distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool hasTurn(const Stroke& stroke) {
    const Stroke corners = simplifyStroke(stroke, kCornerTolerance, stroke.size() < 2 ? 2 : stroke.size());
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const double in = std::atan2(corners[i].y - corners[i - 1].y, corners[i].x - corners[i - 1].x);
        const double out = std::atan2(corners[i + 1].y - corners[i].y, corners[i + 1].x - corners[i].x);
        double turn = std::fabs(out - in);
        if (turn > kPi) turn = 2 * kPi - turn;
        if (turn > kMinTurn && distance(corners[i - 1], corners[i]) > kMinLeg &&
            distance(corners[i], corners[i + 1]) > kMinLeg) {
            return true;
        }
    }
    return false;
}

double lengthOf(const Stroke& stroke) {
    double length = 0;
    for (std::size_t i = 1; i < stroke.size(); ++i) length += distance(stroke[i - 1], stroke[i]);
    return length;
}

// Direction in degrees of the stroke's last `share` of its length.
double tailAngle(const Stroke& stroke, double share) {
    const double wanted = share * lengthOf(stroke);
    double covered = 0;
    std::size_t i = stroke.size() - 1;
    while (i > 0 && covered < wanted) {
        covered += distance(stroke[i - 1], stroke[i]);
        --i;
    }
    return std::atan2(stroke.back().y - stroke[i].y, stroke.back().x - stroke[i].x) * 180.0 / kPi;
}

// 0 inside [low, high] degrees, rising to 1 lowEdge below low or highEdge
// above high.
double outside(double angle, double low, double high, double lowEdge = kSoftEdge, double highEdge = kSoftEdge) {
    if (angle >= low && angle <= high) return 0.0;
    return angle < low ? std::min(1.0, (low - angle) / lowEdge) : std::min(1.0, (angle - high) / highEdge);
}

}  // namespace

KindCosts kindCostsOf(const Stroke& stroke) {
    KindCosts costs;
    costs.fill(1.0);
    if (hasTurn(stroke)) {
        costs[5] = 0.0;
        return costs;
    }
    // Screen directions: 0 degrees is to the right, 90 straight down.
    const double angle =
        std::atan2(stroke.back().y - stroke.front().y, stroke.back().x - stroke.front().x) * 180.0 / kPi;
    costs[1] = outside(angle, -60, 22);  // rising strokes count as horizontal
    costs[2] = outside(angle, 70, 110);
    costs[3] = std::min(outside(angle, 110, 200), outside(angle, -180, -160));
    const double droop = std::max(outside(tailAngle(stroke, kTailShare), 115, 200), outside(angle, 80, 200));
    costs[3] = std::min(costs[3], droop);
    const bool dot = lengthOf(stroke) < kDotLength;
    costs[4] = outside(angle, 25, 70, kFlatFallingEdge, dot ? kSteepDotEdge : kSoftEdge);
    costs[5] = kStraightAsTurn;
    return costs;
}

double orderCost(const std::vector<KindCosts>& ink, const std::string& order) {
    const std::size_t common = std::min(ink.size(), order.size());
    double cost = 0;
    for (std::size_t i = 0; i < common; ++i) cost += ink[i][order[i] - '0'];
    const double missing = ink.size() > order.size() ? ink.size() - order.size() : order.size() - ink.size();
    return cost + missing;
}

}  // namespace scrivo
