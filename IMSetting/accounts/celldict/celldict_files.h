// Where installed category dictionaries live and which ids may name one.
//
// An id comes from the online service or from the settings file, so it is
// checked before it becomes part of a path: only decimal digits, so the file
// ~/.config/wenlora/celldcits/<id>.bin can never lie anywhere else.
#pragma once

#include <QString>

namespace celldict {

// 1 to 32 characters, each '0'-'9'.
bool isValidId(const QString& id);
// "~/.config/wenlora/celldcits" (no trailing slash); empty when the home
// folder is unknown.
QString folderPath();
// folderPath() + "/" + id + ".bin"; empty for an invalid id or an unknown
// home folder.
QString filePath(const QString& id);

// Dictionaries of a list that is not in effect (the user's own while an
// account is signed in, the account's after the logout) wait in
// "~/.config/wenlora/celldcits.bak", outside the folder the module loads
// from, until their list comes back. Replacing the list never costs a file
// that way, and nothing has to be downloaded again.
QString parkedPath(const QString& id);
// Moves <id>.bin aside (replacing an older parked copy). True when it was
// moved or there was no file to move.
bool park(const QString& id);
// True when <id>.bin is in the folder, taking the parked copy back if it
// is not.
bool bringBack(const QString& id);

}  // namespace celldict
