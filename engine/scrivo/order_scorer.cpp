#include "order_scorer.h"

#include <algorithm>

namespace scrivo {

namespace {

// Accumulators are summed four at a time, which the compiler turns into one
// vector instruction.
constexpr std::size_t kLanes = 4;
std::size_t padded(std::size_t n) { return (n + kLanes - 1) / kLanes * kLanes; }

// For each position of the ink, the distinct things that stand there in some
// order (a stroke, or the move into it from the stroke before) and which one
// each order uses. Each has a column in a table of feature values by index
// within the block, and an accumulator per class.
struct Columns {
    std::vector<std::size_t> first;  // per position: its first column of all
    std::vector<std::size_t> width;  // per position: its padded column count
    std::vector<std::vector<std::size_t>> pick;  // per order, per position: column, counted from first
    std::size_t total = 0;

    // keyOf(order, position) names what stands there; equal keys share a column.
    template <typename Key>
    void build(const std::vector<StrokeOrder>& orders, std::size_t positions, std::size_t from, Key keyOf,
               std::vector<std::vector<decltype(keyOf(orders[0], 0))>>& keys) {
        first.assign(positions, 0);
        width.assign(positions, 0);
        pick.assign(orders.size(), std::vector<std::size_t>(positions, 0));
        keys.assign(positions, {});
        for (std::size_t p = from; p < positions; ++p) {
            for (std::size_t v = 0; v < orders.size(); ++v) {
                const auto key = keyOf(orders[v], p);
                auto at = std::find(keys[p].begin(), keys[p].end(), key);
                if (at == keys[p].end()) at = keys[p].insert(keys[p].end(), key);
                pick[v][p] = static_cast<std::size_t>(at - keys[p].begin());
            }
            first[p] = total;
            width[p] = padded(keys[p].size());
            total += width[p];
        }
    }
};

// Adds weights [from, to) of one block, each times its row of the block's
// table (row = index - base), into sums. Two nodes at a time into separate
// registers: one running sum would wait on itself at every weight.
void addBlock(const char* weights, std::size_t from, std::size_t to, std::int32_t base, const float* table,
              std::size_t width, float* sums) {
    for (std::size_t j = 0; j < width; j += kLanes) {
        float even[kLanes] = {}, odd[kLanes] = {};
        std::size_t i = from;
        for (; i + 1 < to; i += 2) {
            const Weight a = ClassWeights::at(weights, i), b = ClassWeights::at(weights, i + 1);
            const float* rowA = table + std::size_t(a.index - base) * width + j;
            const float* rowB = table + std::size_t(b.index - base) * width + j;
            for (std::size_t q = 0; q < kLanes; ++q) {
                even[q] += a.value * rowA[q];
                odd[q] += b.value * rowB[q];
            }
        }
        if (i < to) {
            const Weight a = ClassWeights::at(weights, i);
            const float* rowA = table + std::size_t(a.index - base) * width + j;
            for (std::size_t q = 0; q < kLanes; ++q) even[q] += a.value * rowA[q];
        }
        for (std::size_t q = 0; q < kLanes; ++q) sums[j + q] += even[q] + odd[q];
    }
}

// The first weight of the class at or past `index`, from `from` on.
std::size_t seek(const char* weights, std::size_t from, std::size_t count, std::int32_t index) {
    std::size_t low = from, high = count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (ClassWeights::at(weights, mid).index < index) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

}  // namespace

OrderScores scoreClasses(const ClassWeights& classes, const std::vector<StrokeFeatures>& strokes,
                         const std::vector<StrokeOrder>& orders, std::size_t keep) {
    const std::size_t n = strokes.size();
    if (n == 0 || n > kMaxScoredStrokes || orders.empty()) return {};
    const auto count = static_cast<std::int32_t>(n);

    // Stroke blocks: one column per stroke standing at the position.
    Columns shapes;
    std::vector<std::vector<std::size_t>> shapeKeys;
    shapes.build(orders, n, 0, [](const StrokeOrder& o, std::size_t p) { return o.strokes[p]; }, shapeKeys);
    std::vector<float> shapeTable(shapes.total * kStrokeBlock, 0.0f);
    const auto shapeRow = [&](std::size_t p, int within) {
        return shapeTable.data() + shapes.first[p] * kStrokeBlock + std::size_t(within) * shapes.width[p];
    };
    for (std::size_t p = 0; p < n; ++p) {
        for (std::size_t j = 0; j < shapeKeys[p].size(); ++j) {
            for (const Feature& f : strokes[shapeKeys[p][j]].shape) {
                // A stroke split past 49 segments would reach into the next
                // block; no model has weights there.
                if (f.index < kStrokeBlock) shapeRow(p, f.index)[j] = f.value;
            }
        }
    }
    // The bias feature (index 0, value 1) sits in the first block: whatever
    // stroke stands first, it counts once.
    if (n > 0) std::fill(shapeRow(0, 0), shapeRow(0, 0) + shapes.width[0], 1.0f);

    // Move blocks, from the second position on: one column per pair of
    // strokes met there.
    Columns moves;
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> moveKeys;
    moves.build(
        orders, n, 1,
        [](const StrokeOrder& o, std::size_t p) { return std::make_pair(o.strokes[p - 1], o.strokes[p]); },
        moveKeys);
    constexpr std::size_t kMoveRows = kMeasures + 1;
    std::vector<float> moveTable(moves.total * kMoveRows, 0.0f);
    for (std::size_t p = 1; p < n; ++p) {
        for (std::size_t j = 0; j < moveKeys[p].size(); ++j) {
            MoveFeatures move;
            moveFeatures(strokes[moveKeys[p][j].first].last, strokes[moveKeys[p][j].second].first, move);
            for (int m = 1; m <= kMeasures; ++m) {
                moveTable[moves.first[p] * kMoveRows + std::size_t(m) * moves.width[p] + j] = move[m];
            }
        }
    }

    // One class's sums: the stroke blocks' columns, then the moves'.
    std::vector<float> sums(shapes.total + moves.total);
    float* const shapeSums = sums.data();
    float* const moveSums = sums.data() + shapes.total;
    // Each order's score is the order as written's plus, where it differs,
    // its own part less the one written: far fewer terms than a whole sum.
    std::vector<std::uint32_t> written;
    for (std::size_t p = 0; p < n; ++p) written.push_back(std::uint32_t(shapes.first[p] + shapes.pick[0][p]));
    for (std::size_t p = 1; p < n; ++p) {
        written.push_back(std::uint32_t(shapes.total + moves.first[p] + moves.pick[0][p]));
    }
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> changes(orders.size());
    for (std::size_t v = 1; v < orders.size(); ++v) {
        for (std::size_t p = 0; p < n; ++p) {
            if (shapes.pick[v][p] != shapes.pick[0][p]) {
                changes[v].emplace_back(std::uint32_t(shapes.first[p] + shapes.pick[v][p]), written[p]);
            }
        }
        for (std::size_t p = 1; p < n; ++p) {
            if (moves.pick[v][p] != moves.pick[0][p]) {
                changes[v].emplace_back(std::uint32_t(shapes.total + moves.first[p] + moves.pick[v][p]),
                                        written[n + p - 1]);
            }
        }
    }
    std::vector<ClassScore> scores(classes.size());
    OrderScores result;
    float firstAsWritten = 0;
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const char* weights = classes.first(c);
        const std::size_t total = classes.count(c);
        std::fill(sums.begin(), sums.end(), 0.0f);
        float constant = classes.bias(c);

        // Stroke blocks of the ink's positions, block by block.
        std::size_t i = 0;
        while (i < total) {
            const std::int32_t index = ClassWeights::at(weights, i).index;
            if (index >= count * kStrokeBlock) break;
            const std::size_t p = std::size_t(index) / kStrokeBlock;
            const std::int32_t base = std::int32_t(p) * kStrokeBlock;
            std::size_t end = i + 1;
            while (end < total && ClassWeights::at(weights, end).index < base + kStrokeBlock) ++end;
            addBlock(weights, i, end, base, shapeRow(p, 0), shapes.width[p], shapeSums + shapes.first[p]);
            i = end;
        }
        // Move blocks from the second position on; measures outside 1..12
        // are none of zinnia's and are skipped.
        i = seek(weights, i, total, kMoveBase + kStrokeBlock);
        while (i < total) {
            const std::int32_t index = ClassWeights::at(weights, i).index;
            if (index >= kMoveBase + count * kStrokeBlock) break;
            const std::size_t p = std::size_t(index - kMoveBase) / kStrokeBlock;
            const std::int32_t base = kMoveBase + std::int32_t(p) * kStrokeBlock;
            const std::size_t from = seek(weights, i, total, base + 1);
            const std::size_t to = seek(weights, from, total, base + kMeasures + 1);
            addBlock(weights, from, to, base, moveTable.data() + moves.first[p] * kMoveRows, moves.width[p],
                     moveSums + moves.first[p]);
            i = seek(weights, to, total, base + kStrokeBlock);
        }
        i = seek(weights, i, total, kCountBase);
        if (i < total && ClassWeights::at(weights, i).index == kCountBase) {
            constant += ClassWeights::at(weights, i).value * static_cast<float>(n);
        }
        i = seek(weights, i, total, kCountBase + count);
        if (i < total && ClassWeights::at(weights, i).index == kCountBase + count) {
            constant += ClassWeights::at(weights, i).value * 10.0f;
        }

        float asWritten = constant;
        for (std::uint32_t at : written) asWritten += sums[at];
        if (c == 0 || asWritten > firstAsWritten) {
            firstAsWritten = asWritten;
            result.firstAsWritten = c;
        }
        ClassScore best{c, asWritten, 0};
        for (std::size_t v = 1; v < orders.size(); ++v) {
            float score = asWritten - orders[v].cost;
            for (const auto& [own, instead] : changes[v]) score += sums[own] - sums[instead];
            if (score > best.score) best = ClassScore{c, score, v};
        }
        scores[c] = best;
    }

    keep = std::min(keep, scores.size());
    const auto better = [](const ClassScore& a, const ClassScore& b) {
        return a.score != b.score ? a.score > b.score : a.index < b.index;
    };
    if (keep == scores.size()) {
        std::sort(scores.begin(), scores.end(), better);
    } else {
        std::partial_sort(scores.begin(), scores.begin() + keep, scores.end(), better);
    }
    scores.resize(keep);
    result.best = std::move(scores);
    return result;
}

}  // namespace scrivo
