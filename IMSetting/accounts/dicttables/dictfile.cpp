/*
 * Loads the custom phrases into rows and writes them back as a whole. Beside the rows it keeps a
 * second list, stored, holding what the file is known to contain: a load or a successful save sets
 * it from the rows, and a failed save sets the rows from it. A failed read sets a flag that blocks
 * saving until another load clears it.
 */
#include "dictfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "custom_phrase_format.h"
#include "user_files.h"
#include "utils/atomic_file.h"

namespace {

// The bits to write the file with: its own, but always readable and
// writable by its owner. A file left unreadable (a program run with sudo)
// would otherwise pass its bits on, and the module could not read the
// phrases either.
int modeFor(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    // Keeps the permission bits and adds read and write for the owner: 0644 stays 0644, 0040
    // becomes 0640.
    return static_cast<int>((st.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

}  // namespace

DictFile::DictFile() : path(user_files::configFile("usercustom.bin")) { init(); }

void DictFile::init() {
    unreadable = false;
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.exists()) {
        // In the constructor and after refresh() the rows are empty here, so a failed first save
        // goes back to an empty list.
        stored = rows;
        return;
    }
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so the error state is checked
    // too. Otherwise a shortened list would pass for the whole file and the next save would write
    // it.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        qWarning().noquote() << "DictFile::init | cannot read" << path << ":" << file.errorString()
                             << "- it is kept as it is and not written";
        unreadable = true;
        stored = rows;
        return;
    }
    file.close();

    restartSerials();
    for (const custom_phrase_format::Line& line : custom_phrase_format::parse(bytes)) {
        appendRow(line.key, line.value, line.number);
    }
    stored = rows;
}

void DictFile::save() {
    if (path.isEmpty()) {
        qWarning() << "DictFile::save | the home folder is unknown, custom phrases not saved";
        rows = stored;
        lastSave_ = SaveResult::Unwritable;
        return;
    }
    if (unreadable) {
        qWarning().noquote() << "DictFile::save | not saved: " + path + " could not be read and is kept";
        rows = stored;
        lastSave_ = SaveResult::Unreadable;
        return;
    }
    QVector<custom_phrase_format::Line> lines;
    lines.reserve(rows.size());
    for (const UserDict& row : rows) lines.append({row.key, row.number, row.value});
    const QByteArray bytes = custom_phrase_format::serialize(lines);

    QDir().mkpath(QFileInfo(path).absolutePath());
    sp::AtomicWriteOptions options;
    options.mode = modeFor(path);
    std::string error;
    if (sp::write_file_atomic(path.toStdString(), bytes.toStdString(), options, &error) != 0) {
        qWarning().noquote() << "DictFile::save | cannot write" << path << ":" << QString::fromStdString(error);
        rows = stored;
        lastSave_ = SaveResult::Unwritable;
        return;
    }
    // Reached only after the write succeeded; from now on a failed save falls back to these rows.
    stored = rows;
    lastSave_ = SaveResult::Saved;
}
