/*
 * Lets the user browse and install category dictionaries, and keeps the settings file, the
 * dictionary folder and the input-method module in step. The two choosers fill the table; a click
 * there yields a heap record, which startDownload hands to a worker and download_finished follows
 * until a final status, where it is deleted. A dictionary the user picked is written to the
 * settings first and announced afterwards. One started by bringBack belongs to a list already
 * stored, so it is only announced, or parked if it has left that list meanwhile.
 */
#include "celldictdialog.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QSignalBlocker>

#include "celldict_files.h"
#include "celldownload.h"
#include "support/worker_lifetime.h"
#include "support/dialog_frame.h"
#include "ui_celldictdialog.h"
#include "write_failure_notice.h"

const char* const CellDictDialog::kClientName = "wenloraSpecificThesaurus";

namespace {

constexpr int kGeographyIndex = 1;
// Has to match the column in which CellTable stores the id, because rowShows identifies a row by
// it.
constexpr int kCatalogueIdColumn = 3;
constexpr int kNoCategory = -1;  // downloads that belong to no list shown

QString statusText(int rc) {
    switch (rc) {
    case CellDownload::DownloadFailed: return QStringLiteral("下载失败");
    case CellDownload::Downloaded: return QStringLiteral("下载完成");
    case CellDownload::Installing: return QStringLiteral("正在安装");
    case CellDownload::InstallFailed: return QStringLiteral("安装失败");
    case CellDownload::Installed: return QStringLiteral("已安装");
    default: return QString();
    }
}

// After one of these the worker sends nothing more for the record, so the record can be freed.
bool isFinalStatus(int rc) {
    return rc == CellDownload::DownloadFailed || rc == CellDownload::InstallFailed || rc == CellDownload::Installed;
}

}  // namespace

CellDictDialog::CellDictDialog(QWidget* parent) : wtk::FramedDialog(parent), ui(new Ui::CellDictDialog) {
    ui->setupUi(this);
    dialog_frame::apply(this);

    CellTable* table = ui->tableWidget;
    table->setRowCount(1);
    table->setColumnCount(5);
    // A width of 0 hides the id and address columns, while their cells can still be read by
    // rowShows and by the table's click handler.
    const int widths[] = {210, 100, 100, 0, 0};
    for (int i = 0; i < 5; ++i) table->setColumnWidth(i, widths[i]);
    table->addTableTitle({"词库名称", "词条数", "操作", "0", "0"});
    connect(table, &CellTable::downloadClicked, this, &CellDictDialog::on_download);

    QMap<QString, QString> areas;
    table->getAllProvices(areas);
    // The first item added to an empty combo box becomes current and runs the area slot; ready is
    // still false then, so no list is requested during construction.
    for (auto it = areas.constBegin(); it != areas.constEnd(); ++it) ui->comboBox_2->addItem(it.value(), it.key());
    ui->comboBox_2->hide();

    link = GrpcClient::GetImeGrpcClientMgrI();
    link->GlobalInitalizeGrpc();
    link->NewGrpcClient(kClientName);
    link->setNotify(this);

    const QString folder = celldict::folderPath();
    folderPath = folder.isEmpty() ? QString() : folder + "/";
    categoryIndex = 0;
    ready = true;
}

CellDictDialog::~CellDictDialog() {
    // The link holds a pointer to this dialog as its listener, so that is withdrawn before
    // anything is torn down.
    link->removeNotify(this);
    for (CellDownload* worker : workers) releaseWorker(worker, this);
    // What is left here belongs to downloads without a final status; download_finished has deleted
    // the others. A released worker may still carry such a pointer, but it only hands it back and
    // does not read through it.
    qDeleteAll(records);
    delete ui;
}

void CellDictDialog::setValue(const QVector<UserDict>& list) {
    installed.clear();
    for (const UserDict& dict : list) {
        // filePath is empty for an invalid id, and an empty path does not exist, so such entries
        // drop out here as well.
        if (QFileInfo::exists(celldict::filePath(dict.key))) installed.append(dict);
    }
    // Setting the index that is already current emits no signal, so in that case the slot is
    // called directly to rebuild the list.
    if (ui->comboBox->currentIndex() != 0) {
        ui->comboBox->setCurrentIndex(0);  // shows the list through the slot
    } else {
        on_comboBox_currentIndexChanged(0);
    }
    ui->comboBox_2->hide();
}

void CellDictDialog::on_comboBox_currentIndexChanged(int index) {
    // Also read by download_finished, which compares it with the index the download was started
    // under.
    categoryIndex = index;
    {
        // "地理信息" always opens on the first area, so the chooser is set back
        // to it on every change of category, also while the dialog itself is
        // hidden (the main window resets it before each opening).
        const QSignalBlocker quiet(ui->comboBox_2);
        ui->comboBox_2->setCurrentIndex(0);
    }
    if (index == kGeographyIndex) {
        ui->comboBox_2->show();
        // The area chooser was reset with its signals blocked, so its slot did not run and the
        // first area has to be requested here.
        showArea(0);
        return;
    }
    ui->comboBox_2->hide();
    ui->tableWidget->display(index, installed);
}

void CellDictDialog::on_comboBox_2_currentIndexChanged(int index) {
    if (ready) showArea(index);
}

void CellDictDialog::showArea(int areaItem) {
    if (areaItem < 0 || areaItem >= ui->comboBox_2->count()) {
        ui->tableWidget->refresh();
        return;
    }
    ui->tableWidget->display(ui->comboBox_2->itemData(areaItem).toString(), installed);
}

void CellDictDialog::on_download(UserDict* dict, QString url) {
    if (!dict) return;
    // serial is the row number at the moment of the click; the table cannot have been rebuilt yet,
    // so no check of the id is needed here.
    ui->tableWidget->updateRowContent(dict->serial.toInt(), QStringLiteral("正在下载..."));
    startDownload(dict, url, categoryIndex);
}

void CellDictDialog::startDownload(UserDict* dict, const QString& url, int index) {
    // From here on the dialog owns the record, until a final status or the destructor deletes it.
    records.insert(dict);
    auto* worker = new CellDownload();
    worker->setInfo(dict, url, index);
    // No row shows the steps of a download for no category: nothing to
    // pause for.
    if (index == kNoCategory) worker->setStepPause(0);
    connect(worker, &CellDownload::download_finished, this, &CellDictDialog::download_finished);
    // With the dialog as context this runs on the GUI thread, queued behind the results the worker
    // emitted earlier, so the worker is deleted only after they were handled.
    connect(worker, &QThread::finished, this, [this, worker] {
        workers.remove(worker);
        worker->deleteLater();
    });
    workers.insert(worker);
    worker->start(QThread::InheritPriority);
}

bool CellDictDialog::rowShows(int row, const QString& id) const {
    // item() gives null for a row outside the table, such as the -1 that bringBack puts in its
    // records, so those match no row.
    const QTableWidgetItem* cell = ui->tableWidget->item(row, kCatalogueIdColumn);
    return cell && cell->text() == id;
}

void CellDictDialog::download_finished(UserDict* dict, int rc, int index) {
    // The pointer is looked up before it is followed: a record that is no longer in the set may
    // have been deleted.
    if (!dict || !records.contains(dict)) return;
    const int row = dict->serial.toInt();
    // The list may have been rebuilt since the click (another category or
    // another area): only the row still showing this dictionary changes.
    if (index == categoryIndex && rowShows(row, dict->key)) ui->tableWidget->updateRowContent(row, statusText(rc));

    if (rc == CellDownload::Installed && listedRecords.contains(dict)) {
        // The list may have been replaced again while it downloaded.
        if (isListed(dict->key)) {
            notifyServer(dict->key, "addRes", false);
        } else {
            celldict::park(dict->key);
        }
    } else if (rc == CellDownload::Installed) {
        QMap<QString, QVariant> entry;
        // The stored value is the entry count, a comma and the name: number 1200 and value 动物 give
        // "1200,动物".
        entry.insert(dict->key, QVariant(dict->number + ',' + dict->value));
        // The worker has written the file before it reports Installed, so once the list is saved
        // the module can be told to load it at once.
        if (config.setCellDicts(entry, false) == 0) {
            notifyServer(dict->key, "addRes", false);
            // Keeps the copy used for display current, so the dictionary shows as installed when a
            // list is next built.
            installed.append(*dict);
            emit dictionaryInstalled(dict->key);
        } else {
            // The list is the record of what is installed: a dictionary it
            // cannot hold is not left in the folder, where nothing could
            // remove it again.
            QFile::remove(celldict::filePath(dict->key));
            if (index == categoryIndex && rowShows(row, dict->key))
                ui->tableWidget->updateRowContent(row, statusText(CellDownload::InstallFailed));
            // A download can end while the dialog is hidden; the notice then goes to the parent
            // widget.
            write_failure_notice::show(isVisible() ? this : parentWidget(), config.settings()->fileName());
        }
    }
    ui->tableWidget->viewport()->update();
    // Downloaded and Installing must leave the record alive, since later signals of the same
    // worker carry the same pointer.
    if (isFinalStatus(rc)) {
        records.remove(dict);
        listedRecords.remove(dict);
        delete dict;
    }
}

void CellDictDialog::setAside(const QString& id) {
    // Deleting it would lose it for good when the module is not running to
    // fetch it again at the next change of list.
    if (!celldict::park(id)) {
        qWarning().noquote() << "CellDictDialog::setAside | dictionary" << id << "kept in place";
        return;
    }
    notifyServer(id, "delRes", true);  // its file is gone already: nothing deleted
}

void CellDictDialog::bringBack(const UserDict& dict) {
    // True means the file is in the folder, so the module can load it without a download.
    if (celldict::bringBack(dict.key)) {
        notifyServer(dict.key, "addRes", false);
        return;
    }
    if (!celldict::isValidId(dict.key)) return;
    // The download outlives this call and download_finished deletes its record, so it needs a heap
    // copy and not the caller's object.
    auto* record = new UserDict(dict);
    record->serial = QString::number(-1);  // no row of this dialog
    listedRecords.insert(record);
    startDownload(record, QString(), kNoCategory);
}

bool CellDictDialog::isListed(const QString& id) {
    QSettings* settings = config.settings();
    // Reads the settings file again, so changes made through another QSettings object or by
    // another process count. For id 42 the key looked up is celldict_set/42.
    settings->sync();
    return settings->contains(QString("celldict_set/") + id);
}

void CellDictDialog::notifyServer(QString id, QString cmd, bool withId) {
    const QString path = celldict::isValidId(id) && !folderPath.isEmpty() ? folderPath + id + ".bin" : QString();
    // Tested before the delete below, so a refused id can neither remove a file nor reach the
    // module.
    if (path.isEmpty()) {
        qWarning().noquote() << "CellDictDialog::notifyServer | refused dictionary id" << id << "for" << cmd;
        return;
    }
    ImeGrpcParam params;
    // withId has an effect for addRes only; for other commands the id parameter stays unset even
    // when true is passed, and the path in the message names the dictionary.
    if (cmd != "addRes") {
        QFile::remove(path);
        qDebug().noquote() << "delete local file dict = " + path;
    } else if (withId) {
        params["id"] = id.toStdString();
    }
    ImeParamsBody body(kClientName, cmd.toStdString(), params, path.toUtf8().toStdString(), false, 0, std::string(),
                       false);
    if (link->AsyncSendData(body) != 0) qWarning().noquote() << "CellDictDialog::notifyServer | link queue full," << cmd << id << "dropped";
    qDebug().noquote() << "notify server celldicts changed, " + cmd + ", " + id;
}

void CellDictDialog::onNotify(ImeParamsBody& body) {
    qDebug().noquote() << QString::fromStdString("CellDownload::onNotify | peername:" + body.clientname + " ,cmd: " +
                                                 body.command);
}

void CellDictDialog::onResponse(ImeParamsBody& body) {
    qDebug().noquote() << QString::fromStdString("CellDownload::onResponse | peername:" + body.clientname +
                                                 " ,cmd: " + body.command + ",errorinfo,errcode=" +
                                                 std::to_string(body.errcode) + ",errstr:" + body.errstr);
}

void CellDictDialog::onConnect(std::string) {}

void CellDictDialog::onDisConnect(std::string) {}
