/*
 * Maps a name to a lock file and holds an exclusive flock() on it while the descriptor stays open.
 * acquire() finds and creates the folder, opens the file and tries the lock; fd_ is set only after
 * success, so a descriptor in the object means the claim is held. Processes exclude each other
 * only when they arrive at the same path, so they must agree on the runtime folder as well as on
 * the name.
 */
#include "wtk/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstring>

#include "wenlora_paths.h"

namespace wtk {

namespace {

// The user's runtime folder when it is really this user's, else empty.
QString runtimeFolder() {
    const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
    // A relative path would depend on the working directory, so it counts as unset and the cache
    // folder is used.
    if (dir.isEmpty() || dir[0] != '/') return QString();
    struct stat st;
    if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return QString();
    return QFile::decodeName(dir) + "/wenlora";
}

QString lockFolder() {
    const QString runtime = runtimeFolder();
    if (!runtime.isEmpty()) return runtime;
    const std::string cache = wenlora::paths::cacheDir();
    return cache.empty() ? QString() : QString::fromStdString(cache);
}

// "my app/1" becomes "my_app_1", ".x" becomes "_.x" and an empty name "_". Different names can
// meet in one file, as "a b" and "a_b" do.
QString safeName(const QString& name) {
    QString out;
    for (const QChar c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        out += plain ? c : QChar('_');
    }
    if (out.isEmpty() || out.startsWith('.')) out.prepend('_');
    return out;
}

}  // namespace

SingleInstanceLock::~SingleInstanceLock() { release(); }

QString SingleInstanceLock::lockFilePath(const QString& name) {
    const QString folder = lockFolder();
    return folder.isEmpty() ? QString() : folder + "/" + safeName(name) + ".lock";
}

SingleInstanceLock::Result SingleInstanceLock::acquire(const QString& name) {
    if (fd_ >= 0 && name == name_) return Result::Acquired;
    // A claim on another name is given up before the new try, so a failure leaves the object
    // holding nothing.
    release();
    error_.clear();

    const QString path = lockFilePath(name);
    if (path.isEmpty()) {
        error_ = "no home folder for the lock file";
        return Result::Unavailable;
    }
    // safeName() lets no slash through, so the last one always ends the folder.
    const QString folder = path.left(path.lastIndexOf('/'));
    if (!QDir().mkpath(folder)) {
        error_ = "cannot create " + folder;
        return Result::Unavailable;
    }
    const QByteArray encoded = QFile::encodeName(path);
    // A flock() belongs to the open file, not to the process: without O_CLOEXEC a started program
    // would inherit the descriptor and keep the lock after this process has ended.
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = QString("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return Result::Unavailable;
    }
    // Each acquire() opens the file anew, so a second object in the same process is turned away
    // too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldElsewhere;
        error_ = QString("cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err)));
        return Result::Unavailable;
    }
    // The holder's process id, for people looking at the file; the lock
    // itself is what counts.
    const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + "\n";
    // Done only under the lock, so a refused process never wipes the holder's id. Without
    // truncating, "99" written over "12345" would leave "45" on a second line. A failure here does
    // not cost the claim.
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t ignored = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
        (void)ignored;
    }
    fd_ = fd;
    name_ = name;
    return Result::Acquired;
}

void SingleInstanceLock::release() {
    // With nothing held this does nothing, so acquire() and the destructor call it without asking.
    if (fd_ < 0) return;
    // The file stays: removing it could let a third process lock a new file
    // while a second one still waits on the old one.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    name_.clear();
}

}  // namespace wtk
