// Naming and pruning of rotated log files. A log "dir/name.log" rotates to
// "dir/name_<YYYY-mm-dd_HH-MM-SS>.vexlelog"; a second rotation within the
// same second gets "_001", "_002", ... after the time, so text order stays
// oldest first and no rotated file is ever replaced.
#pragma once

#include <string>

namespace TAVO_VEXLELOG {

// A name, not yet taken, that the log file `file` can be rotated to now.
std::string rotation_target(const std::string& file);

// Deletes the oldest rotated files of `file` until fewer than `max_count`
// are left, making room for the next one. Nothing when max_count <= 0.
// Failures are ignored: a full or read-only folder must not stop logging.
void prune_rotated(const std::string& file, int max_count);

}  // namespace TAVO_VEXLELOG
