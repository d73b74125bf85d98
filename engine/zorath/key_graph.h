// The segment graph of one reading of the keys, kept from key to key.
//
// The decoder's lattice hangs its words on the graph's nodes, each word on
// the node it ends at. When a key changes where the graph goes on from a
// node (every letter does, at the node where the last syllable begins),
// libime's merge replaces that node with the new graph's own, and with it go
// all the words that end there: every word of the syllables before, matched,
// made and scored again although nothing about them changed. Here that node
// stays and only its way on is rebuilt, so a key makes only the words that
// end after it.
#pragma once

#include <libime/core/segmentgraph.h>

#include <cstddef>

namespace zorath {

class KeyGraph : public libime::SegmentGraph {
public:
    // Takes on `parsed` (the keys as parsed now; left empty or spent).
    // `discard` is told the nodes that left the graph, as by libime's merge.
    // Returns the node kept where the graph changed, or null when the nodes
    // from there on were all replaced; what was matched from it onwards
    // must be matched again.
    const libime::SegmentGraphNode* update(libime::SegmentGraph& parsed, const libime::DiscardCallback& discard);

private:
    // The first node whose way on differs in `parsed`, as libime's merge
    // finds it; past the end when nothing differs.
    size_t firstChange(const libime::SegmentGraph& parsed) const;
    // Whether `at` can stay when everything after it is rebuilt.
    bool canKeep(size_t at) const;
};

}  // namespace zorath
