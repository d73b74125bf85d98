// Where the Qt programs' diagnostics go. Once appenders are registered,
// every Qt message of the process (qDebug, qInfo, qWarning, qCritical,
// qFatal) is written, one time-stamped line each, to standard error and/or
// to the program's log file "~/.cache/wenlora/<application name>.log"
// (created readable by the user only; a file above 4 MiB is moved to
// "<name>.log.old" when the program starts).
#pragma once

#include <QString>

namespace wtk {

class LogManager {
public:
    static void registerConsoleAppender();
    // Opens the log file now; the application name must be set before.
    // When the file cannot be opened a warning goes to the console and the
    // program goes on without it.
    static void registerFileAppender();
    // The log file in use, empty before registerFileAppender() succeeded.
    static QString logFilePath();
    // Stops both appenders and gives Qt's own message handler back.
    static void unregisterAppenders();
};

}  // namespace wtk
