// The user files the accounts and dictionaries code reads and writes, all
// below ~/.config/wenlora (the home folder as wenlora_paths.h decides it, so
// the module, the online service and these dialogs name the same files).
// Every function returns an empty string when the home folder is unknown.
#pragma once

#include <QString>

namespace user_files {

// ~/.config/wenlora
QString configDir();
// ~/.config/wenlora/<name>
QString configFile(const QString& name);
// ~/.config/wenlora/celldcits, the installed category dictionaries
QString cellDictFolder();

}  // namespace user_files
