/*
 * Sends Qt's messages to stderr, to a log file or to both. Registering an appender switches its
 * target on in the shared Appenders and installs handleMessage() if it is not yet in place; from
 * then on a message is formatted and written to the open targets under the lock.
 * unregisterAppenders() closes the file and puts the earlier handler back. Set the application
 * name before registering the file appender, since the name picks the file.
 */
#include "wtk/log_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "wenlora_paths.h"

namespace wtk {

namespace {

// 4 MiB. The size is checked only when the file appender is registered, so a log can grow past it
// while the program runs.
constexpr qint64 kRotateAtBytes = 4 * 1024 * 1024;

struct Appenders {
    std::mutex lock;
    bool console = false;
    int fileFd = -1;
    QString filePath;
    // The handler found at installation, kept only to be restored; messages are not passed on to
    // it.
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

Appenders& appenders() {
    static Appenders* const a = new Appenders();  // outlives every thread's last message
    return *a;
}

const char* levelName(QtMsgType type) {
    switch (type) {
        case QtDebugMsg: return "Debug";
        case QtInfoMsg: return "Info";
        case QtWarningMsg: return "Warning";
        case QtCriticalMsg: return "Critical";
        case QtFatalMsg: return "Fatal";
    }
    return "?";
}

// write() may take fewer bytes than asked, so the loop goes on where it stopped: with 60 of 100
// bytes taken, 40 are left. On failure the rest of the line is dropped silently; a Qt message from
// here would re-enter the handler, which already holds the lock.
void writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n <= 0) return;
        data += n;
        left -= n;
    }
}

void handleMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const QByteArray line = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toUtf8() +
                            " [" + levelName(type) + "] " + message.toUtf8() + "\n";
    {
        Appenders& a = appenders();
        // Keeps lines of different threads from mixing and the descriptor from being closed during
        // a write.
        std::lock_guard<std::mutex> guard(a.lock);
        if (a.console) writeAll(STDERR_FILENO, line);
        if (a.fileFd >= 0) writeAll(a.fileFd, line);
    }
    if (type == QtFatalMsg) std::abort();
}

void installHandler(Appenders& a) {
    // Call with the lock held. Installing twice would store handleMessage() as its own
    // predecessor, and unregistering would then leave it in place.
    if (a.installed) return;
    a.previous = qInstallMessageHandler(handleMessage);
    a.installed = true;
}

QString logFileFor(const QString& application) {
    const std::string dir = wenlora::paths::cacheDir();
    if (dir.empty()) return QString();
    QString name = application.isEmpty() ? QStringLiteral("wenlora") : application;
    // A slash would lead into another folder: "tools/sync" becomes "tools_sync.log".
    name.replace('/', '_');
    return QString::fromStdString(dir) + "/" + name + ".log";
}

}  // namespace

void LogManager::registerConsoleAppender() {
    Appenders& a = appenders();
    std::lock_guard<std::mutex> guard(a.lock);
    a.console = true;
    installHandler(a);
}

void LogManager::registerFileAppender() {
    const QString path = logFileFor(QCoreApplication::applicationName());
    int fd = -1;
    if (!path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (QFileInfo(path).size() > kRotateAtBytes) {
            // One old log is kept. QFile::rename() does not overwrite, so the previous ".old" has
            // to go first.
            QFile::remove(path + ".old");
            QFile::rename(path, path + ".old");
        }
        // O_APPEND puts each write at the current end, even when another process logs to the same
        // file; O_NOFOLLOW refuses a symbolic link in place of the log.
        fd = ::open(QFile::encodeName(path).constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // A file made by an older version may be readable by others.
        if (fd >= 0) ::fchmod(fd, 0600);
    }
    if (fd < 0) {
        std::fprintf(stderr, "wtk::LogManager | cannot open the log file %s\n",
                     path.isEmpty() ? "(no home folder)" : QFile::encodeName(path).constData());
        // A log file opened by an earlier call stays in use.
        return;
    }
    Appenders& a = appenders();
    std::lock_guard<std::mutex> guard(a.lock);
    // Registering again replaces the file, and the old descriptor is closed only once the new one
    // is open.
    if (a.fileFd >= 0) ::close(a.fileFd);
    a.fileFd = fd;
    a.filePath = path;
    installHandler(a);
}

QString LogManager::logFilePath() {
    Appenders& a = appenders();
    std::lock_guard<std::mutex> guard(a.lock);
    return a.filePath;
}

void LogManager::unregisterAppenders() {
    Appenders& a = appenders();
    std::lock_guard<std::mutex> guard(a.lock);
    if (a.installed) qInstallMessageHandler(a.previous);
    a.installed = false;
    a.console = false;
    if (a.fileFd >= 0) ::close(a.fileFd);
    a.fileFd = -1;
    a.filePath.clear();
}

}  // namespace wtk
