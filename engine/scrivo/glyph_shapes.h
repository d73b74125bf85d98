// How far ink lies from a character's printed shape. The classifier's model
// keeps only coarse positions, so look-alikes whose strokes differ in where
// they meet, cross or poke out (八 入, 天 夫, 由 冉) get close scores; the
// printed glyph of a system CJK font has those details.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry.h"

namespace scrivo {

// Ink laid on a square, for comparing with characters' glyphs.
class InkShape {
public:
    explicit InkShape(const std::vector<Stroke>& strokes);
    ~InkShape();

    // The distance between the ink and the character's glyph, both scaled to
    // the same square keeping their proportions: the mean distance from each
    // inked cell to the other's nearest, in parts of the square's side.
    // Negative when no font is installed or the font has no glyph for the
    // character.
    double distanceTo(const std::string& character) const;

private:
    struct Square;
    std::unique_ptr<Square> square_;
};

}  // namespace scrivo
