// Backup and restore of the user's files for the signed-in account. Backups
// live in backups/<account key>/ under the same names as in the user's
// config folder (~/.config/wenlora/): userdict.bin, usercustom.bin,
// inputmethod.ini.
#pragma once

#include <vector>

#include "nubi/ZuTypes.h"

namespace nubi {

// The user file of a resource type, or nullptr for an unknown type.
const char* userFileOfType(int type);

// Both copy the files of the types that exist on the reading side and write
// them together. An unknown type fails the call before anything is written;
// so does a call in which no type has a file (100022 upload, 100021 restore).
int uploadBackup(const std::vector<ZuAccountResourceType>& types);
int restoreBackup(const std::vector<ZuAccountResourceType>& types);

}  // namespace nubi
