/*
 * Walks the segment graph and reports to the decoder's callback the dictionary words its segments
 * can spell. matchPrefixImpl lists the word sources of all slots and runs one Match over them.
 * Match takes the nodes by position, so the paths ending at a node's predecessors are finished
 * before they are extended into it. These paths stay in the MatchedPaths passed as helper, and a
 * node already recorded there is not matched again. Entries made stale by a change of the graph
 * therefore have to be dropped, with discardNodes or rematch, before the next call.
 */
#include "pinyin_matcher.h"

#include <libime/pinyin/pinyinencoder.h>
#include <libime/pinyin/shuangpinprofile.h>

#include <cmath>
#include <queue>

namespace zorath {
namespace {

// A fuzzy reading makes a word half as likely.
const float kFuzzyCost = std::log10(0.5F);
// What a filler word costs: a path through it is taken only where no word reads.
constexpr float kFillerCost = -100.0F;

bool isSeparator(std::string_view segment) { return !segment.empty() && segment.front() == '\''; }

// The separator segment just before `node`, when that is its only way in:
// words starting at `node` take it along.
const libime::SegmentGraphNode* separatorBefore(const libime::SegmentGraph& graph,
                                                const libime::SegmentGraphNode& node) {
    // In "xi'an" the node at 3 is entered only by the separator from 2, so a word read from "an"
    // gets the path 2, 3, 5.
    if (node.prevSize() != 1) return nullptr;
    const auto& prev = node.prevs().front();
    return isSeparator(graph.segment(prev, node)) ? &prev : nullptr;
}

// One call's walk over the graph.
class Match {
public:
    Match(const libime::SegmentGraph& graph, const libime::GraphMatchCallback& callback,
          const std::unordered_set<const libime::SegmentGraphNode*>& ignore,
          std::unordered_map<const libime::SegmentGraphNode*, std::vector<MatchedPaths::Path>>& byNode,
          const std::vector<const PinyinWords*>& slots, libime::PinyinFuzzyFlags flags,
          const libime::ShuangpinProfile* plan)
        : graph_(graph), callback_(callback), ignore_(ignore), byNode_(byNode), slots_(slots), flags_(flags),
          plan_(plan) {}

    // Every node after all nodes before it (by position), each matched once.
    void run() {
        // std::priority_queue puts the largest element on top, so the comparison is turned round
        // to bring out the smallest index first.
        auto later = [](const libime::SegmentGraphNode* a, const libime::SegmentGraphNode* b) {
            return a->index() > b->index();
        };
        std::priority_queue<const libime::SegmentGraphNode*, std::vector<const libime::SegmentGraphNode*>,
                            decltype(later)>
            queue(later);
        queue.push(&graph_.start());
        while (!queue.empty()) {
            const auto* node = queue.top();
            queue.pop();
            // The next nodes are queued even when this one was matched in an earlier call;
            // otherwise the walk would never reach new nodes behind old ones.
            for (const auto& next : node->nexts()) queue.push(&next);
            matchNode(*node);
        }
    }

private:
    using Path = MatchedPaths::Path;

    void matchNode(const libime::SegmentGraphNode& node) {
        // Stops both a node queued by several predecessors and one kept from an earlier call.
        if (byNode_.count(&node)) return;
        // This reference is held while extend looks up other nodes in the same map; an
        // unordered_map keeps references to its elements valid when it grows.
        auto& paths = byNode_[&node];
        startPaths(node, paths);
        for (const auto& prev : node.prevs()) extend(prev, node, paths);
    }

    // Words may start at any node but the end and a separator's.
    void startPaths(const libime::SegmentGraphNode& node, std::vector<Path>& paths) const {
        if (&node == &graph_.end() || isSeparator(graph_.segment(node.index(), node.index() + 1))) return;
        libime::SegmentGraphPath path;
        if (const auto* separator = separatorBefore(graph_, node)) path.push_back(separator);
        path.push_back(&node);
        // One path for each slot, at the root position 0 with no syllable and no fuzzy reading
        // yet. A separator taken along is path.front(), the node discardNodes compares.
        for (size_t slot = 0; slot < slots_.size(); ++slot) {
            paths.push_back(Path{slot, 0, path, {{0, 0}}});
        }
    }

    // The paths ending at `prev` carried on over the segment to `node`; the
    // words they spell there reported, unless `node` is to be left alone.
    void extend(const libime::SegmentGraphNode& prev, const libime::SegmentGraphNode& node,
                std::vector<Path>& paths) {
        const std::string_view segment = graph_.segment(prev, node);
        const std::vector<Path>& before = byNode_[&prev];
        if (isSeparator(segment)) {
            // A separator spells nothing: the path gets one more node, while syllables and
            // positions stay as they were.
            for (const Path& p : before) {
                paths.push_back(p);
                paths.back().path.push_back(&node);
            }
            // Keys that end in a separator have no word reaching the end node, so an empty word at
            // no cost links the lattice to it.
            if (&node == &graph_.end()) {
                libime::WordNode nothing("", 0);
                callback_({&prev, &node}, nothing, 0, nullptr);
            }
            return;
        }
        const libime::MatchedPinyinSyllables syllables =
            plan_ ? libime::PinyinEncoder::shuangpinToSyllables(segment, *plan_, flags_)
                  : libime::PinyinEncoder::stringToSyllables(segment, flags_);
        // Collected apart from `paths`, which also holds the starts at this node and what came in
        // over other segments; just the paths that read this segment may report words here.
        std::vector<Path> extended;
        for (const Path& p : before) {
            // Kept paths remember a slot by its number, and the dictionary may have fewer slots
            // now than when they were made.
            if (p.slot >= slots_.size()) continue;
            PinyinWords::Reached reached;
            for (const auto& [position, fuzzies] : p.positions) {
                slots_[p.slot]->follow(position, fuzzies, syllables, reached);
            }
            if (reached.empty()) continue;
            libime::SegmentGraphPath path = p.path;
            path.push_back(&node);
            extended.push_back(Path{p.slot, p.syllables + 1, std::move(path), std::move(reached)});
        }
        // For an ignored node the paths are still built and stored, so that longer words can go on
        // through it; the callback alone is skipped.
        if (!ignore_.count(&node)) {
            bool oneSyllableWord = false;
            for (const Path& p : extended) oneSyllableWord |= reportWords(p);
            // A longer word ending here does not count, as it may begin further back and leaves
            // this single segment without a word of its own.
            if (!oneSyllableWord) {
                libime::SegmentGraphPath path;
                if (const auto* separator = separatorBefore(graph_, prev)) path.push_back(separator);
                path.push_back(&prev);
                path.push_back(&node);
                libime::WordNode filler(segment, libime::InvalidWordIndex);
                callback_(path, filler, kFillerCost, nullptr);
            }
        }
        for (Path& p : extended) paths.push_back(std::move(p));
    }

    // True when a word of one syllable was reported.
    bool reportWords(const Path& p) const {
        bool found = false;
        for (const auto& [position, fuzzies] : p.positions) {
            // Costs are base-10 logarithms, so factors add up: two fuzzy readings give about
            // -0.602, a quarter of the likelihood.
            const float extra = static_cast<float>(fuzzies) * kFuzzyCost;
            slots_[p.slot]->forEachWord(position, p.syllables,
                                        [&](std::string_view encoded, std::string_view text, float cost,
                                            libime::WordIndex index) {
                                            libime::WordNode word(text, index);
                                            callback_(p.path, word, cost + extra,
                                                      std::make_unique<SpelledWord>(encoded));
                                            if (p.syllables == 1) found = true;
                                        });
        }
        return found;
    }

    const libime::SegmentGraph& graph_;
    const libime::GraphMatchCallback& callback_;
    const std::unordered_set<const libime::SegmentGraphNode*>& ignore_;
    std::unordered_map<const libime::SegmentGraphNode*, std::vector<MatchedPaths::Path>>& byNode_;
    const std::vector<const PinyinWords*>& slots_;
    libime::PinyinFuzzyFlags flags_;
    const libime::ShuangpinProfile* plan_;
};

}  // namespace

void MatchedPaths::discardNodes(const std::unordered_set<const libime::SegmentGraphNode*>& nodes) {
    // Whole entries go first, then the paths in the remaining entries that began at a discarded
    // node. The nodes are compared by address and not read.
    for (const auto* node : nodes) byNode_.erase(node);
    for (auto& [node, paths] : byNode_) {
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [&nodes](const Path& p) { return nodes.count(p.path.front()) != 0; }),
                    paths.end());
    }
}

// The trie-backed source keeps a reference to this dictionary and asks for the slot's trie at each
// use, so words loaded into the system slot later are found too.
PinyinWordsDictionary::PinyinWordsDictionary(std::unique_ptr<PinyinWords> systemWords)
    : systemWords_(systemWords ? std::move(systemWords) : pinyinWordsOfTrie(*this, SystemDict)) {}

void PinyinWordsDictionary::matchPrefixImpl(const libime::SegmentGraph& graph,
                                            const libime::GraphMatchCallback& callback,
                                            const std::unordered_set<const libime::SegmentGraphNode*>& ignore,
                                            void* helper) const {
    MatchedPaths local;
    // Without a helper the call starts from nothing, reads full pinyin with default flags and
    // keeps no paths afterwards.
    MatchedPaths& state = helper ? *static_cast<MatchedPaths*>(helper) : local;
    std::vector<std::unique_ptr<PinyinWords>> tries;
    std::vector<const PinyinWords*> slots{systemWords_.get()};
    // The sources are made anew for each call and die with it; `tries` owns them while `slots`
    // lends them to Match. Their order has to stay the same from call to call, because kept paths
    // index into it.
    for (size_t slot = SystemDict + 1; slot < dictSize(); ++slot) {
        tries.push_back(pinyinWordsOfTrie(*this, slot));
        slots.push_back(tries.back().get());
    }
    Match(graph, callback, ignore, state.byNode_, slots, state.flags_, state.plan_.get()).run();
}

}  // namespace zorath
