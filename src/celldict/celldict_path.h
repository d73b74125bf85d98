// Which files the companion programs may name as category dictionaries.
//
// The settings program keeps every category dictionary as
// "~/.config/wenlora/celldcits/<id>.bin" and sends that path with "addRes"
// and "delRes". The module writes, loads and unloads only files directly
// inside that folder (whatever their names), so a request can never reach
// another file.
#pragma once

#include <string>

namespace celldict {

// "~/.config/wenlora/celldcits" (no trailing slash); empty when the home
// folder is unknown.
std::string Folder();

// True when `path` is `folder`, one "/", and a file name without "/" or NUL
// that is neither "." nor "..". An empty folder accepts nothing.
bool IsDictionaryPath(const std::string& path, const std::string& folder);

// True when `id` is a dictionary id of the online service: digits only.
bool IsDictionaryId(const std::string& id);

}  // namespace celldict
