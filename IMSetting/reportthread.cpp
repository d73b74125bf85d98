/*
 * Sends one named count through StatLog on a worker thread and logs the outcome, with the name
 * passed from setValue to run under a lock.
 */
#include "reportthread.h"

#include <QDebug>
#include <QMutexLocker>

#include <nubi/NubiApi.h>
#include "crash_support.h"

ReportThread::ReportThread(QThread* parent) : QThread(parent) {}

ReportThread::~ReportThread() { wait(); }

void ReportThread::setValue(QString name) {
    QMutexLocker lock(&nameLock_);
    name_ = std::move(name);
}

void ReportThread::run() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    QString name;
    {
        // Copied so that the lock is free during the call; a later setValue affects the next run.
        QMutexLocker lock(&nameLock_);
        name = name_;
    }
    const int rc = NubiApi::StatLog(name.toUtf8().toStdString(), 1);
    if (rc == 0)
        qDebug().noquote() << "report " + name + " count success";
    else
        qDebug().noquote() << "report " + name + " count fail, ret = " + QString::number(rc);
}
