// The five-stroke code tables: flat code indexes made at build time from the
// backend's table dictionaries and mapped from the engine's data folder, so
// the first five-stroke key finds its table ready. Which one an instance
// uses follows the style file in the engine's resource folder.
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

// The file a style's table is kept in, in the engine's data folder.
const char* fiveStrokeTableFile(FiveStrokeStyle style);
// The bytes of that file for a table (see section_file.h).
std::string fiveStrokeTableImage(const FiveStrokeTable& table);
// Maps such a file; null, with the reason in `why`, when it cannot be used.
std::unique_ptr<FiveStrokeTable> mapFiveStrokeTable(const std::string& path, std::string& why);

// The style file lists schemas; the first line naming "wubi86" or
// "wubi_pinyin" decides. A missing or silent file means pure five-stroke.
FiveStrokeStyle readFiveStrokeStyle(const std::string& styleFile);
// Writes the default style file when there is none.
void ensureFiveStrokeStyleFile(const std::string& styleFile);

}  // namespace zorath
