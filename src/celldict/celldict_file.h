// Writing a category dictionary into its folder.
//
// The bytes go to a new temporary file beside the target (named so that the
// start-up load passes over it) and are flushed; only the caller's commit
// renames it over the target, once the engine has accepted it. A reader never
// sees half a dictionary, a refused or failed one leaves the old file alone,
// and a symbolic link at the target is replaced, never followed: the file
// cannot land outside the folder.
#pragma once

#include <string>

#include "atomic_file.h"

namespace celldict {

// Stages `bytes` as the new content of `path` in `staged` (see
// sp::StagedFile; its commit() puts them in place, its end drops them). 0;
// -4 when the folder cannot be created, -3 when the write fails. `error`
// (optional) gets a readable reason. The folder is created when missing; a
// new file is created mode 0600, an existing one keeps its mode.
int StageDictionaryFile(const std::string& path, const std::string& bytes, sp::StagedFile& staged,
                        std::string* error = nullptr);

// Whether `path` itself (a link not followed) is a regular file; false for a
// symbolic link, a folder, a device or a missing path.
bool IsRegularFile(const std::string& path);

// Whether `path` itself exists (a dangling symbolic link counts).
bool PathExists(const std::string& path);

}  // namespace celldict
