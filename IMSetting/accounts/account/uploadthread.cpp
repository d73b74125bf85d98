#include "uploadthread.h"

#include <QDebug>

#include <nubi/NubiApi.h>

UploadThread::UploadThread(QThread* parent) : QThread(parent) {}

void UploadThread::setType(int transferMode, const std::vector<ZuAccountResourceType>& kinds) {
    if (isRunning()) {
        qWarning() << "UploadThread::setType | ignored while running";
        return;
    }
    mode = transferMode;
    types = kinds;
}

void UploadThread::run() {
    qDebug() << "upload user data thread start...";
    int result = 0;
    std::string errmsg;
    if (mode == Upload) {
        for (ZuAccountResourceType type : types) {
            const int rc = NubiApi::uploadUserdata({type}, errmsg);
            qDebug().noquote() << "upload user data, rc=" + QString::number(rc) + ", errormsg=" +
                                      QString::fromStdString(errmsg);
            if (rc != 0) result = rc;
        }
    } else if (mode == Download) {
        result = NubiApi::downloadUserdata(types, errmsg);
        qDebug().noquote() << "download user data, rc=" + QString::number(result) + ", errormsg=" +
                                  QString::fromStdString(errmsg);
    }
    emit invoke_upload(mode, result);
}
