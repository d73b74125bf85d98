// The stroke index: every BMP character with its strokes as the digits 1-5
// (horizontal, vertical, left-falling, right-falling, turning), most common
// characters first. Generated at build time; see tools/gen_stroke_index.cpp.
//
// Format: UTF-8 lines "<digits>\t<character>", ranked by line order; lines
// starting with "#" are comments. Anything else is skipped.
#pragma once

#include <string_view>

#include "code_index.h"

namespace zorath {

constexpr char kStrokeWildcard = '6';

// Fills `index` from the bytes of a stroke index; returns the entries read.
size_t parseStrokeIndex(std::string_view bytes, CodeIndex& index);

}  // namespace zorath
