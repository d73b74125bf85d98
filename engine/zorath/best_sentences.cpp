#include "best_sentences.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

namespace zorath {
namespace {

// A word on a path back from the end: `next` is the entry of the word after
// it (-1 for the end itself), `gn` the score from the word to the end, and
// `fn` that plus the best path into the word, while `scored` is false the
// most it can be.
struct Entry {
    const libime::LatticeNode* node;
    int next;
    float gn;
    float fn;
    bool scored;
};

class Search {
public:
    Search(const libime::Lattice& lattice, const libime::LatticeNode& start, const libime::LatticeNode& end,
           const libime::LanguageModelBase& model, size_t nbest, float max, float min)
        : lattice_(lattice), start_(start), end_(end), model_(model), nbest_(nbest), max_(max), min_(min) {}

    // False when a word scored above the bound it waited under.
    bool run(bool lazy, std::vector<libime::SentenceResult>& out) {
        entries_.clear();
        heap_.clear();
        std::unordered_set<std::string> seen;
        std::vector<int> found;
        add(Entry{&end_, -1, 0.0F, -std::numeric_limits<float>::max(), true});
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), higherFirst());
            const int at = heap_.back();
            heap_.pop_back();
            const Entry entry = entries_[at];
            if (!entry.scored) {
                float gn, fn;
                if (!score(entry.node, entry.next, gn, fn)) continue;
                if (fn > entry.fn) return false;
                Entry& e = entries_[at];
                e.gn = gn;
                e.fn = fn;
                e.scored = true;
                heap_.push_back(at);
                std::push_heap(heap_.begin(), heap_.end(), higherFirst());
                continue;
            }
            if (entry.node == &start_) {
                std::string text = textFrom(at);
                if (seen.count(text)) continue;
                if (end_.score() - entry.fn > max_) break;
                found.push_back(at);
                if (found.size() >= nbest_) break;
                seen.insert(std::move(text));
                continue;
            }
            for (const libime::LatticeNode& before : lattice_.nodes(entry.node->from())) {
                if (lazy) {
                    // The model's part at most 0: float sums keep their order,
                    // so the score found later is never above this.
                    float bound = ((0.0F + entry.node->cost()) + entry.gn) + before.score();
                    add(Entry{&before, at, 0.0F, bound, false});
                    continue;
                }
                float gn, fn;
                if (score(&before, at, gn, fn)) add(Entry{&before, at, gn, fn, true});
            }
        }
        for (int at : found) {
            libime::SentenceResult::Sentence words;
            for (int i = entries_[at].next; i >= 0; i = entries_[i].next) {
                if (entries_[i].node->to()) words.push_back(entries_[i].node);
            }
            out.emplace_back(std::move(words), entries_[at].fn);
        }
        return true;
    }

private:
    struct HigherFirst {
        const std::vector<Entry>* entries;
        bool operator()(int a, int b) const { return (*entries)[a].fn < (*entries)[b].fn; }
    };
    HigherFirst higherFirst() const { return HigherFirst{&entries_}; }

    void add(const Entry& e) {
        entries_.push_back(e);
        heap_.push_back(static_cast<int>(entries_.size() - 1));
        std::push_heap(heap_.begin(), heap_.end(), higherFirst());
    }

    // The word after `before` scored after it, in the decoder's own steps:
    // false when that falls below the least a word may score.
    bool score(const libime::LatticeNode* before, int after, float& gn, float& fn) const {
        const Entry& next = entries_[after];
        libime::State state;
        // libime hands out a node's state only through a non-const node; it
        // is read here, never written.
        const libime::State& beforeState = const_cast<libime::LatticeNode*>(before)->state();
        float score = model_.score(beforeState, *next.node, state) + next.node->cost();
        if (before != &start_ && score < min_) return false;
        gn = score + next.gn;
        fn = gn + before->score();
        return true;
    }

    std::string textFrom(int at) const {
        std::string text;
        for (int i = at; i >= 0; i = entries_[i].next) text += entries_[i].node->word();
        return text;
    }

    const libime::Lattice& lattice_;
    const libime::LatticeNode& start_;
    const libime::LatticeNode& end_;
    const libime::LanguageModelBase& model_;
    const size_t nbest_;
    const float max_;
    const float min_;
    std::vector<Entry> entries_;
    std::vector<int> heap_;
};

}  // namespace

std::vector<libime::SentenceResult> bestSentences(const libime::Lattice& lattice, const libime::SegmentGraph& graph,
                                                  const libime::LanguageModelBase& model, size_t nbest, float max,
                                                  float min) {
    std::vector<libime::SentenceResult> out;
    auto starts = lattice.nodes(&graph.start());
    auto ends = lattice.nodes(nullptr);
    if (starts.empty() || ends.empty()) return out;
    Search search(lattice, *starts.begin(), *ends.begin(), model, nbest, max, min);
    if (!search.run(true, out)) {
        out.clear();
        search.run(false, out);
    }
    return out;
}

}  // namespace zorath
