#include "user_file_swap.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "support/user_files.h"
#include "utils/atomic_file.h"

namespace user_file_swap {

namespace {

const char* const kStateFile = "account-swap.state";

struct StateName {
    State state;
    const char* text;
};
const StateName kStateNames[] = {
    {State::Swapping, "swapping"}, {State::Swapped, "swapped"}, {State::Restoring, "restoring"}};

QString userFile(const QString& name) { return user_files::configFile(name); }
QString backupOf(const QString& path) { return path + ".bak"; }
bool exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

bool fail(QString* error, const QString& text) {
    qWarning().noquote() << "user_file_swap |" << text;
    if (error) *error = text;
    return false;
}

bool writeState(State state, QString* error) {
    const QString path = userFile(kStateFile);
    if (state == State::None) {
        if (!exists(path) || QFile::remove(path)) return true;
        return fail(error, "cannot remove " + path);
    }
    for (const StateName& name : kStateNames) {
        if (name.state != state) continue;
        std::string why;
        if (sp::write_file_atomic(path.toStdString(), std::string(name.text) + "\n", &why) == 0) return true;
        return fail(error, "cannot write " + path + ": " + QString::fromStdString(why));
    }
    return false;
}

// rename(2) replaces the target in one step, so there is no moment without
// either file.
bool moveFile(const QString& from, const QString& to, QString* error) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    return fail(error, "cannot rename " + from + " to " + to);
}

bool removeFile(const QString& path, QString* error) {
    if (!exists(path) || QFile::remove(path)) return true;
    return fail(error, "cannot remove " + path);
}

}  // namespace

QStringList fileNames() { return {"usercustom.bin", "userdict.bin", "inputmethod.ini"}; }

State currentState() {
    QFile file(userFile(kStateFile));
    if (!file.open(QIODevice::ReadOnly)) return State::None;
    const QByteArray text = file.read(64).trimmed();
    for (const StateName& name : kStateNames) {
        if (text == name.text) return name.state;
    }
    // Unreadable but present: a swap was under way. Treat it as the most
    // careful state, in which no ".bak" is overwritten and no file without
    // one is deleted.
    return State::Swapping;
}

bool moveUserFilesAside(QString* error) {
    if (user_files::configDir().isEmpty()) return fail(error, "the home folder is unknown");
    QDir().mkpath(user_files::configDir());
    const State before = currentState();
    if (before != State::Swapped && !writeState(State::Swapping, error)) return false;

    QStringList moved;  // user files moved by this call, to put back on failure
    auto undo = [&] {
        for (const QString& path : moved) moveFile(backupOf(path), path, nullptr);
        writeState(before, nullptr);
    };
    for (const QString& name : fileNames()) {
        const QString path = userFile(name);
        const QString backup = backupOf(path);
        bool ok = true;
        if (before == State::None) {
            // Nothing recorded: the file is the user's own, a ".bak" beside it
            // is left over from elsewhere.
            if (exists(path)) {
                ok = moveFile(path, backup, error);
                if (ok) moved.append(path);
            }
        } else if (before == State::Swapped) {
            // A second login: the files in place are the previous account's.
            ok = removeFile(path, error);
        } else if (exists(backup)) {
            // Swapping or restoring was cut short: the ".bak" is the user's.
            ok = removeFile(path, error);
        } else if (exists(path)) {
            ok = moveFile(path, backup, error);
            if (ok) moved.append(path);
        }
        if (!ok) {
            undo();
            return false;
        }
    }
    if (!writeState(State::Swapped, error)) {
        undo();
        return false;
    }
    qDebug() << "user common data backup success";
    return true;
}

bool restoreUserFiles(QString* error) {
    if (user_files::configDir().isEmpty()) return fail(error, "the home folder is unknown");
    const State before = currentState();
    if (before == State::Swapped) {
        // The account's copies of files the user did not have.
        for (const QString& name : fileNames()) {
            const QString path = userFile(name);
            if (!exists(backupOf(path)) && !removeFile(path, error)) return false;
        }
        if (!writeState(State::Restoring, error)) return false;
        qDebug() << "user data delete success";
    }
    // From here on a file without ".bak" is the user's own (moved back
    // already, or never moved): it stays.
    bool ok = true;
    for (const QString& name : fileNames()) {
        const QString path = userFile(name);
        if (exists(backupOf(path)) && !moveFile(backupOf(path), path, error)) ok = false;
    }
    if (!ok) return false;
    if (!writeState(State::None, error)) return false;
    qDebug() << "user common data resume success";
    return true;
}

}  // namespace user_file_swap
