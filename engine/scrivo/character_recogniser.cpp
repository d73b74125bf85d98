#include "character_recogniser.h"

#include "normaliser.h"
#include "radicals.h"
#include "stroke_simplifier.h"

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

std::vector<Stroke> classifierInk(const std::vector<Stroke>& strokes) {
    std::vector<Stroke> ink = normaliseToCanvas(strokes);
    for (Stroke& s : ink) s = simplifyStroke(s, kSimplifyTolerance, kMaxStrokePoints);
    return ink;
}
}  // namespace

bool recogniseCharacter(const ZinniaModel& model, const std::vector<Stroke>& strokes,
                        std::size_t maxCandidates, CharacterReading& out) {
    out = CharacterReading{};
    if (strokes.empty() || maxCandidates == 0 || strokes.size() > kMaxStrokes) return true;
    std::vector<Candidate> all;
    if (!model.classify(classifierInk(strokes), maxCandidates + kRadicalHeadroom, all)) {
        return false;
    }
    if (!all.empty() && isRadicalOnly(all.front().text)) {
        out.looksLikeComponent = true;
        out.componentScore = all.front().score;
    }
    for (Candidate& c : all) {
        if (out.candidates.size() == maxCandidates) break;
        if (!isRadicalOnly(c.text)) out.candidates.push_back(std::move(c));
    }
    return true;
}

}  // namespace scrivo
