#include "line_recogniser.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>

#include "character_recogniser.h"
#include "line_segmenter.h"

namespace scrivo {

bool ReadingCache::Key::operator<(const Key& o) const {
    return std::tie(maxCandidates, ink) < std::tie(o.maxCandidates, o.ink);
}

ReadingCache::Key ReadingCache::keyOf(const std::vector<Stroke>& ink, std::size_t maxCandidates) {
    Key key{{}, maxCandidates};
    for (const Stroke& s : ink) {
        const auto count = static_cast<std::uint32_t>(s.size());
        key.ink.append(reinterpret_cast<const char*>(&count), sizeof count);
        key.ink.append(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(Point));
    }
    return key;
}

const CharacterReading* ReadingCache::find(const Key& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void ReadingCache::store(Key key, CharacterReading reading) {
    entries_[std::move(key)] = std::move(reading);
}

std::vector<std::string> combineLines(const std::vector<std::vector<Candidate>>& characters,
                                      std::size_t maxLines) {
    std::vector<const std::vector<Candidate>*> known;
    for (const auto& c : characters) {
        // A character with no candidate at all (only radical forms) is left
        // out rather than failing the whole line.
        if (!c.empty()) known.push_back(&c);
    }
    std::vector<std::string> lines;
    if (known.empty() || maxLines == 0) return lines;

    std::vector<std::string> best;
    for (const auto* c : known) best.push_back(c->front().text);
    auto join = [](const std::vector<std::string>& parts) {
        std::string s;
        for (const auto& p : parts) s += p;
        return s;
    };

    struct Swap {
        float loss;
        std::size_t position;
        std::size_t choice;
    };
    std::vector<Swap> swaps;
    for (std::size_t p = 0; p < known.size(); ++p) {
        const auto& c = *known[p];
        for (std::size_t k = 1; k < c.size(); ++k) swaps.push_back(Swap{c[0].score - c[k].score, p, k});
    }
    std::stable_sort(swaps.begin(), swaps.end(), [](const Swap& a, const Swap& b) { return a.loss < b.loss; });

    std::set<std::string> seen;
    auto add = [&](std::string line) {
        if (seen.insert(line).second) lines.push_back(std::move(line));
    };
    add(join(best));
    for (const Swap& s : swaps) {
        if (lines.size() >= maxLines) break;
        std::vector<std::string> parts = best;
        parts[s.position] = (*known[s.position])[s.choice].text;
        add(join(parts));
    }
    return lines;
}

namespace {

// A line of this many pieces is some hundred characters; ink in more pieces
// is scattered dots or a scribble and is not read at all, since every piece
// costs a few classifications.
constexpr std::size_t kMaxPieces = 256;
// The score of a run for which the classifier offers nothing.
constexpr double kNoCandidateScore = -5.0;

// Characters are seldom much narrower than high; a run narrower than
// kNarrowWidth characters (the 亻 of 什, one stroke of 川) loses up to
// kNarrowPenalty, the more the narrower.
constexpr double kNarrowWidth = 0.6;
constexpr double kNarrowPenalty = 1.5;
// Every character's score carries what its ink misses of its printed glyph,
// so a reading pays that once per character: without an allowance for it,
// neighbours would be joined too eagerly (大 beside 小 read as 戍). With it,
// the halves of 明 or 好 still read as one character, as their glyph fits
// far better than those of 日 and 月 apart.
constexpr double kCharacterAllowance = 1.0;

// How much a run of pieces is worth as one character of a reading: its best
// candidate's score, less what speaks against it standing alone.
double runScore(const CharacterReading& reading, double widthInCharacters) {
    if (reading.candidates.empty()) return kNoCandidateScore;
    const double best = reading.candidates.front().score;
    double score = best + kCharacterAllowance;
    if (widthInCharacters < kNarrowWidth) {
        score -= kNarrowPenalty * (kNarrowWidth - widthInCharacters) / kNarrowWidth;
    }
    // A run that reads best as a bare component such as 亻 is rarely a
    // character of its own: it loses as much again as the component leads
    // the best character by.
    if (reading.looksLikeComponent) score -= reading.componentScore - best;
    return score;
}

}  // namespace

bool recogniseLine(const ZinniaModel& model, const std::vector<Stroke>& strokes, std::size_t maxLines,
                   ReadingCache& cache, std::vector<std::string>& lines) {
    lines.clear();
    if (strokes.empty() || maxLines == 0) return true;

    const LinePieces line = splitIntoPieces(strokes);
    const std::size_t n = line.pieces.size();
    if (n > kMaxPieces) return true;
    // Only the runs read in this update are kept, so the cache never holds
    // more than one line's worth.
    ReadingCache current;
    auto read = [&](std::size_t first, std::size_t last, CharacterReading& out) {
        std::vector<std::size_t> indices;
        for (std::size_t p = first; p <= last; ++p) {
            indices.insert(indices.end(), line.pieces[p].begin(), line.pieces[p].end());
        }
        std::sort(indices.begin(), indices.end());
        std::vector<Stroke> ink;
        for (std::size_t i : indices) ink.push_back(strokes[i]);
        ReadingCache::Key key = ReadingCache::keyOf(ink, maxLines);
        if (const auto* known = current.find(key)) {
            out = *known;
            return true;
        }
        if (const auto* known = cache.find(key)) {
            out = *known;
        } else if (!recogniseCharacter(model, ink, maxLines, out)) {
            return false;
        }
        current.store(std::move(key), out);
        return true;
    };

    // best[k]: the score of the best reading of pieces 0..k-1; start[k]:
    // where its last character begins.
    std::vector<double> best(n + 1, 0.0);
    std::vector<std::size_t> start(n + 1, 0);
    CharacterReading reading;
    for (std::size_t k = 1; k <= n; ++k) {
        bool found = false;
        // Runs only get wider going left, so the first one that cannot be a
        // character ends the search.
        for (std::size_t j = k; j-- > 0 && mayBeOneCharacter(line, j, k - 1);) {
            if (!read(j, k - 1, reading)) return false;
            const double width = double(runBox(line, j, k - 1).width()) / line.characterSize;
            const double total = best[j] + runScore(reading, width);
            if (!found || total > best[k]) {
                best[k] = total;
                start[k] = j;
                found = true;
            }
        }
    }

    std::vector<std::vector<Candidate>> characters;
    for (std::size_t k = n; k > 0; k = start[k]) {
        if (!read(start[k], k - 1, reading)) return false;
        characters.push_back(reading.candidates);
    }
    std::reverse(characters.begin(), characters.end());
    cache = std::move(current);
    lines = combineLines(characters, maxLines);
    return true;
}

}  // namespace scrivo
