#include "stroke_orders.h"

#include <algorithm>
#include <numeric>

namespace scrivo {

namespace {
// Two neighbouring strokes the other way round (丿一 or 一丿 in 右).
constexpr float kSwapCost = 0.4f;
// One stroke written last instead of earlier, or earlier instead of last:
// the closing 一 of 国, the 乚 of 区, the falling stroke of 起.
constexpr float kMoveCost = 0.3f;
// A component of two or three strokes written first instead of last, or
// last instead of first (辶 廴).
constexpr float kRotateCost = 0.3f;
constexpr std::size_t kRotatedStrokes[] = {2, 3};

std::vector<std::size_t> asWritten(std::size_t count) {
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}
}  // namespace

std::vector<StrokeOrder> strokeOrders(std::size_t count) {
    std::vector<StrokeOrder> orders{{asWritten(count), 0.0f}};
    const auto add = [&orders](std::vector<std::size_t> strokes, float cost) {
        for (StrokeOrder& known : orders) {
            if (known.strokes == strokes) {
                known.cost = std::min(known.cost, cost);
                return;
            }
        }
        orders.push_back(StrokeOrder{std::move(strokes), cost});
    };
    for (std::size_t k = 1; k < count; ++k) {
        std::vector<std::size_t> order = asWritten(count);
        std::swap(order[k - 1], order[k]);
        add(std::move(order), kSwapCost);
    }
    for (std::size_t k = 0; k + 2 < count; ++k) {
        std::vector<std::size_t> toEnd = asWritten(count);
        std::rotate(toEnd.begin() + k, toEnd.begin() + k + 1, toEnd.end());
        add(std::move(toEnd), kMoveCost);
        std::vector<std::size_t> fromEnd = asWritten(count);
        std::rotate(fromEnd.begin() + k, fromEnd.end() - 1, fromEnd.end());
        add(std::move(fromEnd), kMoveCost);
    }
    for (std::size_t m : kRotatedStrokes) {
        if (m + 1 >= count) continue;
        std::vector<std::size_t> lastFirst = asWritten(count);
        std::rotate(lastFirst.begin(), lastFirst.end() - m, lastFirst.end());
        add(std::move(lastFirst), kRotateCost);
        std::vector<std::size_t> firstLast = asWritten(count);
        std::rotate(firstLast.begin(), firstLast.begin() + m, firstLast.end());
        add(std::move(firstLast), kRotateCost);
    }
    return orders;
}

}  // namespace scrivo
