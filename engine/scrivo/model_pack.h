// The handwriting model file (wrelk.dat): the zinnia model of the shapes and
// the stroke table (stroke_table.h) in one block, so that the one model the
// caller hands over carries both.
//
// Layout: the eight bytes "SCRIVOM1", the shape model's size as 8 bytes
// little-endian, the shape model, then the stroke table text to the end. A
// block without that header is a bare zinnia model, read without a table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivo {

struct ModelParts {
    std::string_view shapes;
    std::string_view strokes;  // empty for a bare zinnia model
};

// False when the header announces more shape bytes than the block holds.
bool splitModel(std::string_view block, ModelParts& out);

std::string packModel(std::string_view shapes, std::string_view strokes);

}  // namespace scrivo
