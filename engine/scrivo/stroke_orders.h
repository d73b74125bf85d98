// The stroke orders in which a character's ink is also read.
//
// People write some components in more than one order, and the model learnt
// each character from one of them: 辶 and 廴 last (the order taught) or
// first, the closing stroke of 口 and 匚 frames last or right after the
// frame, the falling stroke of 走 before or after what it carries, 丿 or 一
// first in 右 有 布, the model's own order for 女. Each alternative is a
// permutation of the ink's strokes with a cost, the score given up for
// reading the ink in that order.
#pragma once

#include <cstddef>
#include <vector>

namespace scrivo {

struct StrokeOrder {
    // strokes[p]: the ink stroke that stands at position p.
    std::vector<std::size_t> strokes;
    float cost = 0;
};

// The orders for ink of `count` strokes: the order as written first (cost
// 0), then every alternative once, each permutation at its lowest cost.
std::vector<StrokeOrder> strokeOrders(std::size_t count);

}  // namespace scrivo
