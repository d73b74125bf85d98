/*
 * Turns one packed memory block into a working classifier. open() splits the block, gives its
 * shape part both to zinnia and to the class weights, and matches the stroke table to the classes
 * by name. classify() hands ink to zinnia and copies the answers out; it returns false until an
 * open() has succeeded.
 */
#include "zinnia_model.h"

#include <zinnia.h>

#include "model_pack.h"
#include "normaliser.h"

namespace scrivo {

namespace {
// zinnia reads a header (magic, version, counts) before it checks the size;
// anything shorter cannot be a model and must not reach it.
constexpr std::size_t kModelHeaderSize = 32;
}  // namespace

// Defined here, where zinnia.h makes Recognizer a complete type; the header only declares it, and
// the unique_ptr member needs the full type to delete it.
ZinniaModel::ZinniaModel() = default;
ZinniaModel::~ZinniaModel() = default;

bool ZinniaModel::open(const void* data, std::size_t size) {
    close();
    if (data == nullptr) return false;
    ModelParts parts;
    if (!splitModel(std::string_view(static_cast<const char*>(data), size), parts)) return false;
    if (parts.shapes.size() < kModelHeaderSize) return false;
    std::unique_ptr<zinnia::Recognizer> recognizer(zinnia::Recognizer::create());
    if (!recognizer || !recognizer->open(parts.shapes.data(), parts.shapes.size())) return false;
    ClassWeights classes;
    if (!classes.open(parts.shapes)) return false;
    // Members are set only after the last check that can fail, so each return above leaves the
    // state close() made.
    recognizer_ = std::move(recognizer);
    classes_ = std::move(classes);
    strokeTable_.parse(parts.strokes);
    strokeEntries_.clear();
    if (!strokeTable_.empty()) {
        strokeEntries_.reserve(classes_.size());
        // One entry per class, in class order, so a class index works for both lists. With an
        // empty table the list stays empty and strokeEntry() gives null.
        for (std::size_t c = 0; c < classes_.size(); ++c) {
            strokeEntries_.push_back(strokeTable_.find(std::string(classes_.name(c))));
        }
    }
    return true;
}

void ZinniaModel::close() {
    recognizer_.reset();
    classes_.clear();
    strokeTable_.clear();
    strokeEntries_.clear();
}

bool ZinniaModel::classify(const std::vector<Stroke>& canvasStrokes, std::size_t nbest,
                           std::vector<Candidate>& out) const {
    out.clear();
    if (!recognizer_ || canvasStrokes.empty()) return false;
    std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
    character->set_width(kCanvasSize);
    character->set_height(kCanvasSize);
    // The stroke's place in the vector becomes its zinnia id, so the caller's stroke order is what
    // gets classified.
    for (std::size_t id = 0; id < canvasStrokes.size(); ++id) {
        for (const Point& p : canvasStrokes[id]) character->add(id, p.x, p.y);
    }
    std::unique_ptr<zinnia::Result> result(recognizer_->classify(*character, nbest));
    if (!result) return false;
    out.reserve(result->size());
    for (std::size_t i = 0; i < result->size(); ++i) {
        out.push_back(Candidate{result->value(i), result->score(i)});
    }
    return true;
}

}  // namespace scrivo
