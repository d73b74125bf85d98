// The character classifier: a zinnia model of the shapes opened from a memory
// block, with the stroke table packed beside it (model_pack.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "class_weights.h"
#include "geometry.h"
#include "stroke_table.h"

namespace zinnia {
class Recognizer;
}

namespace scrivo {

struct Candidate {
    std::string text;  // UTF-8
    float score = 0;   // higher is better; comparable within one classification
};

class ZinniaModel {
public:
    ZinniaModel();
    ~ZinniaModel();
    ZinniaModel(const ZinniaModel&) = delete;
    ZinniaModel& operator=(const ZinniaModel&) = delete;

    // Opens the model held in data, whose shape part is used in place: it must
    // outlive the model or the next open(). False when the block is not a
    // model; a failed open leaves no model.
    bool open(const void* data, std::size_t size);
    void close();
    bool isOpen() const { return recognizer_ != nullptr; }
    // Empty for a bare zinnia model.
    const StrokeTable& strokeTable() const { return strokeTable_; }
    // The same model's classes, for scoring many stroke orders at once.
    const ClassWeights& classes() const { return classes_; }
    // The stroke table's entry for a class, or null.
    const StrokeTable::Entry* strokeEntry(std::size_t classIndex) const {
        return classIndex < strokeEntries_.size() ? strokeEntries_[classIndex] : nullptr;
    }

    // Classifies ink already on the canvas of normaliseToCanvas(). False when
    // the classifier gives no answer (no strokes, or a classifier fault).
    bool classify(const std::vector<Stroke>& canvasStrokes, std::size_t nbest,
                  std::vector<Candidate>& out) const;

private:
    std::unique_ptr<zinnia::Recognizer> recognizer_;
    ClassWeights classes_;
    StrokeTable strokeTable_;
    // Per class, looked up once: weighing a character visits thousands.
    std::vector<const StrokeTable::Entry*> strokeEntries_;
};

}  // namespace scrivo
