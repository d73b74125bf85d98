// The engine's writable resource folder, ~/.config/wenlora/res: prepared at
// every start, and the five-stroke style the engine reads from it.
#pragma once

#include <string>
#include <vector>

#include "norvishCfgValues.h"

namespace engine_folder {

// Creates `resDir` with its parents, copies every regular file of
// `fiveStrokeSource` (the shipped five-stroke files; a missing folder is
// fine) into it, and makes sure "zor.cfg" in it holds a line naming
// `resDir`. Running it again changes nothing more: the line is added once.
// 0, or the errno of the first step that failed (described in `*error`).
int prepare(const std::string& resDir, const std::string& fiveStrokeSource, std::string* error = nullptr);

// Puts the schema of `style` first in the engine's schema list: the first
// line naming "wubi86" or "wubi_pinyin" is swapped with the later line that
// names the other schema. True when the lines changed. A stored number that
// names no style, a list without both schemas, or the wanted schema already
// first change nothing.
bool putStyleFirst(std::vector<std::string>& lines, FiveStrokeStyle style);

// putStyleFirst on a file (build/default.yaml of the resource folder),
// rewritten atomically when it changed. A missing file is left alone.
// 0, or the errno of the failed read or write.
int changeWubiStyle(const std::string& path, FiveStrokeStyle style);

// Makes the engine's schema list (build/default.yaml of `resDir`) name the
// schema of `style` first before the engine reads it, writing the list when
// there is none yet. The module's reset puts the style first as well, but on
// a first start it may run before the engine has written its default list,
// which would then stay in force until the next reset. 0, or the errno of
// the failed step.
int settleWubiStyle(const std::string& resDir, FiveStrokeStyle style);

}  // namespace engine_folder
