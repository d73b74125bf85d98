#include "config_tool.h"

#include <QDebug>
#include <QProcess>

ConfigTool::ConfigTool(QString logContext, QString program)
    : logContext_(std::move(logContext)), program_(std::move(program)) {}

ConfigTool::~ConfigTool() {
    if (!process_) return;
    QObject::disconnect(process_, nullptr, nullptr, nullptr);
    // Output goes to the null device, so a tool left running never writes
    // into a closed pipe.
    if (process_->state() != QProcess::NotRunning)
        process_->setParent(nullptr);
    else
        delete process_;
}

void ConfigTool::start() {
    if (!process_) {
        process_ = new QProcess();
        // Nobody reads the tool's output: it must not fill a pipe and stall.
        process_->setStandardOutputFile(QProcess::nullDevice());
        process_->setStandardErrorFile(QProcess::nullDevice());
        QProcess* process = process_;
        const QString context = logContext_;
        QObject::connect(process, &QProcess::errorOccurred, [process, context](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                qWarning().noquote() << context << "| cannot start" << process->program() << ":"
                                     << process->errorString();
        });
    }
    if (process_->state() != QProcess::NotRunning) return;
    process_->start(program_, QStringList());
}
