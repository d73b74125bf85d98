// fcitx's own configuration tool, which the settings program and the wizard
// start from a button. It is started by name from PATH, without a shell and
// without arguments, at most one copy at a time; a missing tool only leaves
// a line in the log. The tool is the user's own window: when its owner goes
// away a running tool is left running.
#pragma once

#include <QString>

class QProcess;

class ConfigTool {
public:
    // logContext starts the log line written when the tool cannot start.
    explicit ConfigTool(QString logContext, QString program = "fcitx-configtool");
    ~ConfigTool();
    ConfigTool(const ConfigTool&) = delete;
    ConfigTool& operator=(const ConfigTool&) = delete;

    // Starts the tool unless the copy started before still runs.
    void start();
    void setProgram(const QString& program) { program_ = program; }
    QProcess* process() const { return process_; }

private:
    QString logContext_;
    QString program_;
    QProcess* process_ = nullptr;
};
