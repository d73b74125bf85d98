#include "celldict_files.h"

#include "user_files.h"

namespace celldict {

bool isValidId(const QString& id) {
    if (id.isEmpty() || id.size() > 32) return false;
    for (const QChar c : id) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

QString folderPath() { return user_files::cellDictFolder(); }

QString filePath(const QString& id) {
    const QString folder = folderPath();
    if (folder.isEmpty() || !isValidId(id)) return QString();
    return folder + "/" + id + ".bin";
}

}  // namespace celldict
