#include "key_graph.h"

#include <fcitx-utils/element.h>

#include <queue>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zorath {
namespace {

// The graph's nodes are linked through their Element base; the node's own
// edge functions are libime's alone.
struct Edges : fcitx::Element {
    using fcitx::Element::removeEdge;
};

}  // namespace

size_t KeyGraph::firstChange(const libime::SegmentGraph& parsed) const {
    using Pair = std::pair<const libime::SegmentGraphNode*, const libime::SegmentGraphNode*>;
    auto later = [](const Pair& a, const Pair& b) { return a.first->index() > b.first->index(); };
    std::priority_queue<Pair, std::vector<Pair>, decltype(later)> queue(later);
    queue.emplace(&start(), &parsed.start());
    while (!queue.empty()) {
        const auto [old, now] = queue.top();
        queue.pop();
        if (old->nextSize() != now->nextSize()) return old->index();
        const auto oldNexts = old->nexts();
        const auto nowNexts = now->nexts();
        for (auto a = oldNexts.begin(), b = nowNexts.begin(); a != oldNexts.end(); ++a, ++b) {
            if (a->index() != b->index() || segment(*old, *a) != parsed.segment(*now, *b)) return old->index();
        }
        for (auto a = oldNexts.begin(), b = nowNexts.begin(); a != oldNexts.end(); ++a, ++b) {
            queue.emplace(&*a, &*b);
        }
    }
    return size() + 1;
}

bool KeyGraph::canKeep(size_t at) const {
    // No edge may leap over the node: everything after it is rebuilt from it.
    for (size_t i = 0; i < at; ++i) {
        for (const auto& n : nodes(i)) {
            for (const auto& next : n.nexts()) {
                if (next.index() > at) return false;
            }
        }
    }
    // A separator at the end carries an empty word to the end (the matcher's
    // "nothing"), which a node inside the keys would not have.
    if (at == size()) {
        for (const auto& prev : end().prevs()) {
            const std::string_view s = segment(prev, end());
            if (!s.empty() && s.front() == '\'') return false;
        }
    }
    return true;
}

const libime::SegmentGraphNode* KeyGraph::update(libime::SegmentGraph& parsed,
                                                 const libime::DiscardCallback& discard) {
    const size_t at = firstChange(parsed);
    if (at == 0 || at > size() || parsed.data().compare(0, at, data(), 0, at) != 0 || !canKeep(at)) {
        merge(parsed, discard);
        return nullptr;
    }
    std::unordered_set<const libime::SegmentGraphNode*> gone;
    for (size_t i = at + 1; i <= size(); ++i) {
        for (const auto& n : nodes(i)) gone.insert(&n);
    }
    if (discard) discard(gone);
    // The nodes after `at` go with their edges; the new keys then come as
    // one segment, which sizes the graph, and its edge is replaced by the
    // parsed graph's own, in the parsed graph's order.
    removeSuffixFrom(at);
    appendNewSegment(std::string_view(parsed.data()).substr(at));
    Edges::removeEdge(&ensureNode(at), &ensureNode(size()));
    for (size_t i = at; i < parsed.size(); ++i) {
        for (const auto& n : parsed.nodes(i)) {
            for (const auto& next : n.nexts()) addNext(i, next.index());
        }
    }
    return &node(at);
}

}  // namespace zorath
