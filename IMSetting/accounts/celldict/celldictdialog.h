// The browser of the online category dictionaries ("添加分类词库"): twelve
// categories (areas under "地理信息"), the service's list of the choice, and
// installation by a click on "下载": download worker, progress in the row,
// the dictionary recorded in the settings file and announced to the running
// input-method module.
//
// It is also the settings program's only sender of companion messages
// (client name "wenloraSpecificThesaurus"); the constructor starts the
// companion link for the process, so the program creates one browser.
//
// Downloads go on after the dialog is closed; their results are still
// recorded. Destroying the dialog never waits for a download: running
// workers are left to end on their own and their results are dropped.
#pragma once

#include <QSet>
#include <QString>
#include <QVector>

#include "ImeGrpcClientMgrI.h"
#include "appconfiguration.h"
#include "userdict.h"
#include "wtk/framed_dialog.h"

namespace Ui {
class CellDictDialog;
}

class CellDownload;

class CellDictDialog : public wtk::FramedDialog, public GrpcClient::GrpcClientNotify {
    Q_OBJECT

public:
    static const char* const kClientName;  // "wenloraSpecificThesaurus"

    explicit CellDictDialog(QWidget* parent = nullptr);
    ~CellDictDialog() override;

    // Takes a copy of the installed list, selects "推荐" and shows it. A
    // listed dictionary whose file is missing is offered for download again.
    void setValue(const QVector<UserDict>& installed);

    // When the list of installed dictionaries was replaced (login, logout,
    // restore). Nothing is deleted: a dictionary that left the list is set
    // aside (celldict::park) and unloaded ("delRes"); one that joined it is
    // taken back from there, or downloaded here when there is no copy (the
    // module need not be running), and then loaded ("addRes" without id).
    void setAside(const QString& id);
    void bringBack(const UserDict& dict);

    // Tells the module about one dictionary, ~/.config/wenlora/celldcits/<id>.bin:
    //   "addRes": load it; with `withId` the message carries the id, so the
    //             module downloads the file itself first.
    //   anything else (the callers pass "delRes"): the local file is deleted
    //             first, then the module unloads it.
    // Returns at once (the link queues the message until the module is
    // reachable); the module's answer is only logged. An id that is not all
    // digits is refused: nothing deleted, nothing sent (logged).
    void notifyServer(QString id, QString cmd, bool withId);

    // GrpcClient::GrpcClientNotify, called on the link's threads: log only.
    void onNotify(ImeParamsBody& body) override;
    void onResponse(ImeParamsBody& body) override;
    void onConnect(std::string clientname) override;
    void onDisConnect(std::string clientname) override;

signals:
    // A download of this dialog was recorded in the settings file.
    void dictionaryInstalled(QString id);

private slots:
    void on_comboBox_currentIndexChanged(int index);
    void on_comboBox_2_currentIndexChanged(int index);
    void on_download(UserDict* dict, QString url);
    void download_finished(UserDict* dict, int rc, int index);

private:
    void showArea(int areaItem);
    bool rowShows(int row, const QString& id) const;

    Ui::CellDictDialog* ui;
    AppConfiguration config;
    int categoryIndex = 0;
    bool ready = false;
    QVector<UserDict> installed;
    QString folderPath;  // with the trailing slash
    GrpcClient::ImeGrpcClientMgrI* link = nullptr;
    void startDownload(UserDict* dict, const QString& url, int index);
    bool isListed(const QString& id);

    QSet<UserDict*> records;          // records of downloads not yet ended
    QSet<UserDict*> listedRecords;    // those of them started by bringBack
    QSet<CellDownload*> workers;      // downloads whose thread has not ended
};
