// zinnia by itself, as the comparison for the recogniser: Debian's model
// given the ink scaled into its box, the order as written, nothing weighed.
#pragma once

#include <zinnia.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "geometry.h"
#include "normaliser.h"

namespace scrivo {
namespace test {

class RawZinnia {
public:
    RawZinnia() : model_(readModel()), recognizer_(zinnia::Recognizer::create()) {
        open_ = !model_.empty() && recognizer_->open(model_.data(), model_.size());
    }
    bool isOpen() const { return open_; }

    // The ten best for the strokes (any size or place).
    std::vector<std::string> classify(const std::vector<Stroke>& strokes) const {
        std::vector<std::string> best;
        if (!open_ || strokes.empty()) return best;
        std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
        character->set_width(kCanvasSize);
        character->set_height(kCanvasSize);
        const std::vector<Stroke> ink = normaliseToCanvas(strokes);
        for (std::size_t id = 0; id < ink.size(); ++id) {
            for (const Point& p : ink[id]) character->add(id, p.x, p.y);
        }
        std::unique_ptr<zinnia::Result> result(recognizer_->classify(*character, 10));
        for (std::size_t i = 0; result && i < result->size(); ++i) best.emplace_back(result->value(i));
        return best;
    }

private:
    static std::string readModel() {
        std::ifstream in(SCRIVO_ZINNIA_MODEL, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string model_;
    std::unique_ptr<zinnia::Recognizer> recognizer_;
    bool open_ = false;
};

}  // namespace test
}  // namespace scrivo
