#include "character_recogniser.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "glyph_shapes.h"
#include "normaliser.h"
#include "order_scorer.h"
#include "radicals.h"
#include "stroke_kinds.h"
#include "stroke_orders.h"
#include "stroke_simplifier.h"
#include "zinnia_features.h"

namespace scrivo {

namespace {
// Radical-only classes are dropped after classification, so ask for enough
// more that the list is still full afterwards.
constexpr std::size_t kRadicalHeadroom = 10;
// The most strokes a character has is in the thirties; ink with many more is
// a scribble, and classifying it costs time for nothing.
constexpr std::size_t kMaxStrokes = 64;
// On the 1000-unit canvas. The classifier itself looks past wobbles of a few
// percent, so this only drops points that carry no shape.
constexpr double kSimplifyTolerance = 4.0;
constexpr std::size_t kMaxStrokePoints = 48;

// Score lost per stroke whose kind does not fit the character's.
constexpr double kKindWeight = 2.0;
// Per stroke, for a character the table does not know.
constexpr double kUnknownKindCost = 0.5;
// Between look-alikes (人 入, 己 巳) the more common character goes first:
// score lost grows with the log of its rank.
constexpr double kRarityWeight = 0.1;
constexpr double kRarityScale = 50.0;
// The best few are weighed once more by how far the ink lies from each one's
// printed glyph (in parts of the glyph's size).
constexpr std::size_t kShapeChecked = 10;
constexpr double kShapeWeight = 50.0;

std::vector<Stroke> classifierInk(const std::vector<Stroke>& strokes) {
    std::vector<Stroke> ink = normaliseToCanvas(strokes);
    for (Stroke& s : ink) s = simplifyStroke(s, kSimplifyTolerance, kMaxStrokePoints);
    return ink;
}

// The ink's stroke kinds in each of the orders: the ink may be written in
// an alternative of the table's order just as the model's.
std::vector<std::vector<KindCosts>> kindsInOrders(const std::vector<Stroke>& ink,
                                                  const std::vector<StrokeOrder>& orders) {
    std::vector<KindCosts> written;
    written.reserve(ink.size());
    for (const Stroke& s : ink) written.push_back(kindCostsOf(s));
    std::vector<std::vector<KindCosts>> all;
    all.reserve(orders.size());
    for (const StrokeOrder& order : orders) {
        std::vector<KindCosts> kinds;
        kinds.reserve(order.strokes.size());
        for (std::size_t s : order.strokes) kinds.push_back(written[s]);
        all.push_back(std::move(kinds));
    }
    return all;
}

// How badly the ink's stroke kinds fit the character's writing orders, read
// in the best of the orders (each at its cost, in strokes).
double kindCost(const StrokeTable::Entry* entry, const std::vector<std::vector<KindCosts>>& kinds,
                const std::vector<StrokeOrder>& orders) {
    if (!entry) return kUnknownKindCost * kinds.front().size();
    double best = -1;
    for (const std::string& table : entry->orders) {
        for (std::size_t v = 0; v < orders.size(); ++v) {
            const double cost = orders[v].cost + orderCost(kinds[v], table);
            if (best < 0 || cost < best) best = cost;
        }
    }
    return best;
}

// The least kindCost() can be: the strokes the ink has too many or too few.
double strokeCountGap(const StrokeTable::Entry* entry, std::size_t strokes) {
    if (!entry) return kUnknownKindCost * strokes;
    double gap = -1;
    for (const std::string& order : entry->orders) {
        const double d = order.size() > strokes ? order.size() - strokes : strokes - order.size();
        if (gap < 0 || d < gap) gap = d;
    }
    return gap;
}

// The model's answers for the ink in its best stroke order, weighed by
// stroke kinds and rarity: the best `wanted` of all, best first. Weighing
// only ever lowers a score, so classes are weighed from the model's best
// down until the model's score falls below the weakest answer kept.
bool weighedAnswers(const ZinniaModel& model, const std::vector<Stroke>& ink, std::size_t wanted,
                    std::vector<Candidate>& out, std::string& modelFirst) {
    const StrokeTable& table = model.strokeTable();
    const std::vector<StrokeOrder> orders = strokeOrders(ink.size());
    const OrderScores scores =
        scoreClasses(model.classes(), strokeFeatures(ink, kCanvasSize), orders, model.classes().size());
    const std::vector<ClassScore>& answers = scores.best;
    if (!answers.empty()) modelFirst = model.classes().name(scores.firstAsWritten);
    const std::vector<std::vector<KindCosts>> kinds = kindsInOrders(ink, orders);
    out.clear();
    // The weakest kept answer's score on top.
    std::priority_queue<float, std::vector<float>, std::greater<float>> kept;
    for (const ClassScore& answer : answers) {
        if (kept.size() == wanted && answer.score < kept.top()) break;
        const StrokeTable::Entry* entry = model.strokeEntry(answer.index);
        const double rank = entry ? entry->rank : table.size();
        const double rarity = kRarityWeight * std::log1p(rank / kRarityScale);
        // A stroke too many or too few costs a whole stroke in any order:
        // most classes are out before their kinds are read.
        if (kept.size() == wanted && answer.score - kKindWeight * strokeCountGap(entry, ink.size()) - rarity <= kept.top()) {
            continue;
        }
        const double weighed = answer.score - kKindWeight * kindCost(entry, kinds, orders) - rarity;
        if (kept.size() == wanted && weighed <= kept.top()) continue;
        out.push_back(Candidate{std::string(model.classes().name(answer.index)), static_cast<float>(weighed)});
        kept.push(static_cast<float>(weighed));
        if (kept.size() > wanted) kept.pop();
    }
    // Ties (none in practice) by text.
    const auto better = [](const Candidate& a, const Candidate& b) {
        return a.score != b.score ? a.score > b.score : a.text < b.text;
    };
    std::sort(out.begin(), out.end(), better);
    if (out.size() > wanted) out.resize(wanted);
    // Where the strokes meet, cross or poke out (八 入, 天 夫) only the
    // printed shape tells; without a font the order stands.
    const std::size_t checked = std::min(out.size(), kShapeChecked);
    if (checked == 0) return true;
    const InkShape shape(ink);
    float farthest = 0;
    for (std::size_t i = 0; i < checked; ++i) {
        const double distance = shape.distanceTo(out[i].text);
        if (distance < 0) continue;
        const float loss = static_cast<float>(kShapeWeight * distance);
        out[i].score -= loss;
        farthest = std::max(farthest, loss);
    }
    // The rest are taken to be as far as the farthest checked, so that the
    // scores stay comparable down the list.
    for (std::size_t i = checked; i < out.size(); ++i) out[i].score -= farthest;
    std::sort(out.begin(), out.end(), better);
    return true;
}
}  // namespace

bool recogniseCharacter(const ZinniaModel& model, const std::vector<Stroke>& strokes,
                        std::size_t maxCandidates, CharacterReading& out) {
    out = CharacterReading{};
    if (strokes.empty() || maxCandidates == 0 || strokes.size() > kMaxStrokes) return true;
    const std::vector<Stroke> ink = classifierInk(strokes);
    std::vector<Candidate> all;
    std::string modelFirst;
    const bool classified = model.strokeTable().empty()
                                ? model.classify(ink, maxCandidates + kRadicalHeadroom, all)
                                : weighedAnswers(model, ink, maxCandidates + kRadicalHeadroom, all, modelFirst);
    if (!classified) return false;
    if (!all.empty() && isRadicalOnly(all.front().text)) {
        out.looksLikeComponent = true;
        out.componentScore = all.front().score;
    }
    for (const Candidate& c : all) {
        if (out.candidates.size() == maxCandidates) break;
        if (!isRadicalOnly(c.text)) out.candidates.push_back(c);
    }
    // Weighing is a judgement the model may have had right: what it reads
    // first in the order as written is never weighed out of the list.
    const auto offered = [&out](const std::string& text) {
        return std::any_of(out.candidates.begin(), out.candidates.end(),
                           [&text](const Candidate& c) { return c.text == text; });
    };
    if (!modelFirst.empty() && !isRadicalOnly(modelFirst) && !out.candidates.empty() && !offered(modelFirst)) {
        const float last = out.candidates.back().score;
        if (out.candidates.size() == maxCandidates) out.candidates.pop_back();
        out.candidates.push_back(Candidate{modelFirst, last});
    }
    // Ink that reads as nothing but components still gets them: written ink
    // must never go without a candidate (a line would lose a character).
    if (out.candidates.empty()) {
        for (const Candidate& c : all) {
            if (out.candidates.size() == maxCandidates) break;
            out.candidates.push_back(c);
        }
    }
    return true;
}

}  // namespace scrivo
