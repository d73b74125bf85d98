// The five-stroke code tables, read once from the backend's table
// dictionaries into flat code indexes. Which one an instance uses follows
// the style file in the engine's resource folder.
#pragma once

#include <memory>
#include <string>

#include "code_index.h"

namespace zorath {

enum class FiveStrokeStyle { Pure, WithPinyin };

struct FiveStrokeTable {
    CodeIndex codes;   // five-stroke codes
    CodeIndex pinyin;  // words by full pinyin (mixed style only)
};

// Reads a table dictionary file; throws on unreadable data. Entries whose
// text is not plain BMP text are left out.
std::unique_ptr<FiveStrokeTable> loadFiveStrokeTable(const std::string& path, bool withPinyin);

// The style file lists schemas; the first line naming "wubi86" or
// "wubi_pinyin" decides. A missing or silent file means pure five-stroke.
FiveStrokeStyle readFiveStrokeStyle(const std::string& styleFile);
// Writes the default style file when there is none.
void ensureFiveStrokeStyleFile(const std::string& styleFile);

}  // namespace zorath
