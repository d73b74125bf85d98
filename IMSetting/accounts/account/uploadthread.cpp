#include "uploadthread.h"

#include <QDebug>

#include <nubi/NubiApi.h>
#include <nubi/NubiResult.h>
#include "crash_support.h"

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
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    qDebug() << "upload user data thread start...";
    int result = 0;
    std::string errmsg;
    if (mode == Upload) {
        // A kind the user has no local file of yet (no custom phrases, no
        // learned words) has nothing to back up: that alone is no failure
        // while another kind was backed up.
        bool anyUploaded = false;
        int nothingLocal = 0;
        for (ZuAccountResourceType type : types) {
            const int rc = NubiApi::uploadUserdata({type}, errmsg);
            qDebug().noquote() << "upload user data, rc=" + QString::number(rc) + ", errormsg=" +
                                      QString::fromStdString(errmsg);
            if (rc == 0)
                anyUploaded = true;
            else if (rc == nubi::rc::kNoLocalData)
                nothingLocal = rc;
            else
                result = rc;
        }
        if (result == 0 && !anyUploaded) result = nothingLocal;
    } else if (mode == Download) {
        result = NubiApi::downloadUserdata(types, errmsg);
        qDebug().noquote() << "download user data, rc=" + QString::number(result) + ", errormsg=" +
                                  QString::fromStdString(errmsg);
    }
    emit invoke_upload(mode, result);
}
