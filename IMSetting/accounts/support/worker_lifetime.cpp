#include "worker_lifetime.h"

#include <QThread>

void releaseWorker(QThread* worker, QObject* formerOwner) {
    if (!worker) return;
    QObject::disconnect(worker, nullptr, formerOwner, nullptr);
    // Connected before the check, so a worker ending in between is still
    // deleted: either by this connection or below (deleting it also drops
    // the queued deleteLater).
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (!worker->isRunning()) {
        worker->wait();
        delete worker;
    }
}
