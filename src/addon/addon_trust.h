// Whether a file or folder of an add-on may be trusted: code loaded into
// the input method must not be replaceable by another user.
#pragma once

#include <string>

// True when `path` exists and only root or the current user can change it:
// owned by one of them, and neither group- nor world-writable. Symbolic
// links are followed. Otherwise false with the reason in `why`.
bool addonPathTrusted(const std::string& path, std::string* why);

// True for a plain file name: not empty, no "/", not "." or "..".
bool addonPlainFileName(const std::string& name);
