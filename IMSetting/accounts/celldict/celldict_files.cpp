/*
 * Turns dictionary ids into file paths and moves dictionary files between the folder in use and
 * the one where unused copies wait. The path functions give an empty string when the id or the
 * base folder is unusable, and park and bringBack check for that before they touch the disk. Both
 * moves go through moveFile, which creates the target folder first and logs a failure.
 */
#include "celldict_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "user_files.h"

namespace celldict {

bool isValidId(const QString& id) {
    if (id.isEmpty() || id.size() > 32) return false;
    for (const QChar c : id) {
        // Compared by range, so digits of other scripts, which QChar::isDigit would accept, are
        // refused too.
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

QString parkedPath(const QString& id) {
    const QString config = user_files::configDir();
    if (config.isEmpty() || !isValidId(id)) return QString();
    return config + "/celldcits.bak/" + id + ".bin";
}

namespace {

// rename(2) replaces the target in one step: there is no moment without
// either copy.
bool moveFile(const QString& from, const QString& to) {
    if (!QDir().mkpath(QFileInfo(to).path())) {
        qWarning().noquote() << "celldict | cannot create the folder of" << to;
        return false;
    }
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    qWarning().noquote() << "celldict | cannot move" << from << "to" << to;
    return false;
}

}  // namespace

bool park(const QString& id) {
    const QString file = filePath(id);
    const QString parked = parkedPath(id);
    if (file.isEmpty() || parked.isEmpty()) return false;
    // Parking the same id twice therefore returns true both times and leaves the first copy alone.
    if (!QFileInfo::exists(file)) return true;
    return moveFile(file, parked);
}

bool bringBack(const QString& id) {
    const QString file = filePath(id);
    const QString parked = parkedPath(id);
    if (file.isEmpty() || parked.isEmpty()) return false;
    // With both copies present the one in the folder wins and the parked one stays where it is.
    if (QFileInfo::exists(file)) return true;
    return QFileInfo::exists(parked) && moveFile(parked, file);
}

}  // namespace celldict
