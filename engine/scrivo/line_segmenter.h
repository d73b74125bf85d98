// Cuts the ink of a line written left to right into pieces that certainly
// belong to one character each, and says which runs of neighbouring pieces
// could together be one character. Which of those runs are characters is
// decided by recognition (line_recogniser).
//
// A new piece starts where a stroke begins to the right of the piece in
// progress, however close: strokes written over, under or to the left of it belong
// to it, and a stroke added later inside an earlier piece (a forgotten dot)
// joins that one. So a character is one piece or a few side by side (川 is
// three, 他 two), and two characters never share a piece unless they touch.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry.h"

namespace scrivo {

struct LinePieces {
    // Left to right; each piece is the indices of its strokes in writing order.
    std::vector<std::vector<std::size_t>> pieces;
    std::vector<Box> boxes;  // one per piece
    int characterSize = 1;   // estimated size of one character, in ink units
};

// strokes must be non-empty strokes.
LinePieces splitIntoPieces(const std::vector<Stroke>& strokes);

// The box of pieces first..last (inclusive, last >= first).
Box runBox(const LinePieces& line, std::size_t first, std::size_t last);

// Whether pieces first..last (inclusive, last >= first) are narrow and close
// enough to be one character. A single piece always can be.
bool mayBeOneCharacter(const LinePieces& line, std::size_t first, std::size_t last);

// The size of one character cell in ink units, estimated from the strokes.
// At least 1.
int estimateCharacterSize(const std::vector<Stroke>& strokes);

}  // namespace scrivo
