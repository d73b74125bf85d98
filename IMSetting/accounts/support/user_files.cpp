/*
 * Joins names onto the one folder that wenlora_paths decides.
 */
#include "user_files.h"

#include "wenlora_paths.h"

namespace user_files {

QString configDir() { return QString::fromStdString(wenlora::paths::configDir()); }

QString configFile(const QString& name) {
    const QString dir = configDir();
    // Without this test an unknown home would give "/name", a path at the file system's root.
    return dir.isEmpty() ? QString() : dir + "/" + name;
}

QString cellDictFolder() { return configFile("celldcits"); }

}  // namespace user_files
