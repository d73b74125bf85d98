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

}  // namespace celldict
