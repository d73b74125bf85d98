// Download and installation of one category dictionary, off the GUI thread:
// fetch the archive from the online service, unpack it and write
// ~/.config/wenlora/celldcits/<id>.bin (replaced whole, atomically).
//
// Progress is reported by download_finished with a status:
//   -1 download failed, 0 downloaded, 1 installing (a pause after 0),
//    2 installation failed, 3 installed.
// Every run ends with exactly one of -1, 2 or 3; 0 and 1 only come before 2
// or 3. The signal is emitted on the worker thread; receivers on the GUI
// thread get it queued.
//
// One worker per download, started once. It copies the id at setInfo, so
// the record may go away while it runs; `dict` is only carried back.
#pragma once

#include <QString>
#include <QThread>

#include <string>

#include "userdict.h"

class CellDownload : public QThread {
    Q_OBJECT

public:
    enum Status { DownloadFailed = -1, Downloaded = 0, Installing = 1, InstallFailed = 2, Installed = 3 };

    explicit CellDownload(QThread* parent = nullptr);

    // Called once, before start(). An empty `url` has the worker ask the
    // service for the dictionary's address by its id first (a dictionary
    // listed by a login or a restore, with no file yet).
    void setInfo(UserDict* dict, const QString& url, const int& index);
    // The pause after "downloaded" and after "installing" (1000 ms by
    // default), so the user can read each step.
    void setStepPause(int milliseconds);

signals:
    void download_finished(UserDict* dict, int rc, int index);

protected:
    void run() override;

private:
    static std::string addressOf(const QString& id);
    int install(const QByteArray& archive);
    void pause();

    UserDict* dict = nullptr;
    QString id;
    QString url;
    int index = 0;
    int stepPauseMs = 1000;
};
