/*
 * Runs one dictionary download on its own thread, from finding the address to the finished file.
 * run() fetches the archive into memory, reports each stage through download_finished and leaves
 * unpacking and writing to install(), whose return value is the final status. setInfo and
 * setStepPause must come before start(), because run() reads their fields without a lock.
 */
#include "celldownload.h"

#include <QDebug>
#include <QDir>

#include <nubi/NubiApi.h>

#include "celldict_files.h"
#include "qcompressor.h"
#include "utils/atomic_file.h"
#include "crash_support.h"

// Queued signals copy their arguments by registered type, so the pointer type has to be known
// before download_finished first crosses threads.
CellDownload::CellDownload(QThread* parent) : QThread(parent) { qRegisterMetaType<UserDict*>("UserDict*"); }

void CellDownload::setInfo(UserDict* record, const QString& address, const int& categoryIndex) {
    dict = record;
    id = record ? record->key : QString();
    url = address;
    index = categoryIndex;
}

void CellDownload::setStepPause(int milliseconds) { stepPauseMs = milliseconds; }

void CellDownload::pause() {
    // msleep blocks the calling thread, so this is meant for run() alone.
    if (stepPauseMs > 0) msleep(static_cast<unsigned long>(stepPauseMs));
}

// The one download address the service lists for `id`; empty when it lists
// none or several.
std::string CellDownload::addressOf(const QString& id) {
    ZuThesaurusResponse response;
    const int rc = NubiApi::getThesaurusRes({id.toStdString()}, response);
    qDebug() << "getThesaurusRes id =" << id << ", rc =" << rc << ", records =" << response.resVec.size();
    if (rc != 0 || response.resVec.size() != 1) return std::string();
    return response.resVec.front().linkUrl;
}

void CellDownload::run() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    const std::string address = url.isEmpty() ? addressOf(id) : url.toUtf8().toStdString();
    std::string content;
    // Without an address no request is made, and the -1 leads to DownloadFailed like a failed
    // transfer.
    const int rc = address.empty() ? -1 : NubiApi::downloadResourceByUrl(address, content);
    qDebug() << "downloadResourceByUrl rc = " << rc;
    if (rc != 0) {
        emit download_finished(dict, DownloadFailed, index);
        return;
    }
    emit download_finished(dict, Downloaded, index);
    pause();
    emit download_finished(dict, Installing, index);
    pause();
    // install() returns before the signal is emitted, so a receiver of Installed finds the file in
    // place.
    emit download_finished(dict, install(QByteArray::fromStdString(content)), index);
}

int CellDownload::install(const QByteArray& archive) {
    const QString folder = celldict::folderPath();
    // mkpath also succeeds when the folder already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qDebug() << "create cell file folder failed";
        return InstallFailed;
    }
    QByteArray dictionary;
    if (!QCompressor::zipDecompress(archive, dictionary)) {
        qDebug() << "cell file gzip uncompress failed";
        return InstallFailed;
    }
    const QString path = celldict::filePath(id);
    // An invalid id is caught here, after unpacking but before any dictionary file is written.
    if (path.isEmpty()) {
        qWarning().noquote() << "CellDownload::install | refused dictionary id" << id;
        return InstallFailed;
    }
    qDebug().noquote() << "create loal dict file = " + path;
    // Replaced whole, so the module never loads a half-written dictionary.
    std::string error;
    if (sp::write_file_atomic(path.toStdString(), dictionary.toStdString(), &error) != 0) {
        qWarning().noquote() << "CellDownload::install | cannot write" << path << ":" << QString::fromStdString(error);
        return InstallFailed;
    }
    return Installed;
}
