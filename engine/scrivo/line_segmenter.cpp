#include "line_segmenter.h"

#include <algorithm>

namespace scrivo {

namespace {

// A stroke that begins right of the piece in progress starts a new piece, by
// however little: characters written close together must stay apart, and
// pieces of one character are joined again by recognition.
// One character is at most this wide relative to its estimated size:
// left-right characters (好, 川) are about square, but handwriting sprawls.
constexpr double kMaxCharacterWidth = 1.35;
// Nor does it have gaps wider than this between its pieces.
constexpr double kMaxInnerGap = 0.6;
// Nor more pieces than this (州 has six strokes standing apart).
constexpr std::size_t kMaxPiecesPerCharacter = 6;

struct Piece {
    Box box;
    std::vector<std::size_t> strokes;
};

std::vector<Box> strokeBoxes(const std::vector<Stroke>& strokes) {
    std::vector<Box> boxes;
    boxes.reserve(strokes.size());
    for (const Stroke& s : strokes) boxes.push_back(boxOf(s));
    return boxes;
}

int median(std::vector<int> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

int characterSize(const std::vector<Box>& boxes) {
    if (boxes.empty()) return 1;
    // Strokes that overlap horizontally stand in one column; the tallest
    // stroke or column is about one character high whatever the slope of the
    // line. The typical stroke width covers lines of flat characters such as
    // 一 二 三.
    std::vector<Box> sorted = boxes;
    std::sort(sorted.begin(), sorted.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    std::vector<Box> columns;
    for (const Box& b : sorted) {
        if (columns.empty() || b.left > columns.back().right) {
            columns.push_back(b);
        } else {
            columns.back().include(b);
        }
    }
    int size = 1;
    std::vector<int> widths;
    for (const Box& b : boxes) widths.push_back(b.width());
    for (const Box& c : columns) size = std::max(size, c.height());
    return std::max(size, median(std::move(widths)));
}

}  // namespace

int estimateCharacterSize(const std::vector<Stroke>& strokes) {
    return characterSize(strokeBoxes(strokes));
}

LinePieces splitIntoPieces(const std::vector<Stroke>& strokes) {
    const std::vector<Box> boxes = strokeBoxes(strokes);
    LinePieces line;
    line.characterSize = characterSize(boxes);

    std::vector<Piece> pieces;  // in the order they were started
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        const int centre = b.left + b.width() / 2;
        Piece* home = nullptr;
        for (std::size_t p = 0; p + 1 < pieces.size(); ++p) {
            if (centre >= pieces[p].box.left && centre <= pieces[p].box.right) home = &pieces[p];
        }
        if (!home && !pieces.empty() && b.left <= pieces.back().box.right) home = &pieces.back();
        if (home) {
            home->box.include(b);
            home->strokes.push_back(i);
        } else {
            pieces.push_back(Piece{b, {i}});
        }
    }

    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.box.left < b.box.left; });
    for (Piece& p : pieces) {
        // A stroke can join an earlier piece late; the classifier wants the
        // writing order.
        std::sort(p.strokes.begin(), p.strokes.end());
        line.pieces.push_back(std::move(p.strokes));
        line.boxes.push_back(p.box);
    }
    return line;
}

Box runBox(const LinePieces& line, std::size_t first, std::size_t last) {
    Box box = line.boxes[first];
    for (std::size_t p = first + 1; p <= last; ++p) box.include(line.boxes[p]);
    return box;
}

bool mayBeOneCharacter(const LinePieces& line, std::size_t first, std::size_t last) {
    if (first == last) return true;
    if (last - first + 1 > kMaxPiecesPerCharacter) return false;
    const double size = line.characterSize;
    Box joined = line.boxes[first];
    for (std::size_t p = first + 1; p <= last; ++p) {
        if (line.boxes[p].left - joined.right > kMaxInnerGap * size) return false;
        joined.include(line.boxes[p]);
    }
    return joined.width() <= kMaxCharacterWidth * size;
}

}  // namespace scrivo
