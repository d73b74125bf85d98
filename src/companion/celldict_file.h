// Writing a category dictionary into its folder.
//
// The bytes go to a new temporary file beside the target, are flushed and
// then renamed over the target (sp::write_file_atomic). A reader never sees
// half a dictionary, a failed write leaves the old file alone, and a
// symbolic link at the target is removed, never followed: the write cannot
// land outside the folder.
#pragma once

#include <string>

namespace celldict {

// 0 on success; -4 when the folder cannot be created, -3 when the write
// fails (no temporary file is left). `error` (optional) gets a readable
// reason. The folder is created when missing; a new file is created mode
// 0600, an existing one keeps its mode.
int WriteDictionaryFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Whether `path` itself (a link not followed) is a regular file; false for a
// symbolic link, a folder, a device or a missing path.
bool IsRegularFile(const std::string& path);

// Whether `path` itself exists (a dangling symbolic link counts).
bool PathExists(const std::string& path);

}  // namespace celldict
