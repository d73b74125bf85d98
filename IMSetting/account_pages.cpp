// The dictionary page (custom phrases, the learned words, category
// dictionaries) and the account page (login, logout, backup, restore).
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSettings>

#include <nubi/NubiConfig.h>

#include <vector>

#include "celldict_files.h"
#include "customtable.h"
#include "dict_reconcile.h"
#include "mainwindow.h"
#include "suredialog.h"
#include "ui_mainwindow.h"
#include "userdictdialog.h"
#include "write_failure_notice.h"

namespace {

// The first line of the notice when a change to the custom phrases could
// not be saved; the file's path follows.
const char kPhrasesNotWritten[] = "自定义短语未能保存，无法写入：";
// Picked by reportPhrasesNotSaved() when its flag says the file could not be read; the user is
// still told that the phrases were not saved.
const char kPhrasesNotRead[] = "自定义短语未能保存，无法读取：";

// Both values are ready-formatted time strings: notify_upload_result() writes them and
// showLastSyncTimes() shows them unchanged, an empty one meaning no record.
const char kUploadTimeKey[] = "user_info/upload_last_time";
const char kDownloadTimeKey[] = "user_info/download_last_time";

// Titles stay untranslated here; makeTable() passes them through tr() when the table is built.
struct TableColumn {
    const char* title;
    int width;
};

// Columns 0 to 4 take a row in the order addUserDict() builds it: key, phrase, position, edit
// marker, delete marker. The visible widths add up to 80 + 135 + 85 + 60 + 60 = 420, which fits
// the 421 pixel table.
const TableColumn kPhraseColumns[6] = {
    {"缩写", 80}, {"自定义短语", 135}, {"排列位置", 85}, {"操作", 60}, {"", 60}, {"0", 0},
};
// The same six-column layout with unused columns at width 0. Column 0 has no width either, but it
// carries the dictionary's key, which notify_delete_cell() reads back.
const TableColumn kCategoryColumns[6] = {
    {"", 0}, {"词库名称", 220}, {"词条数", 140}, {"", 0}, {"操作", 60}, {"0", 0},
};

enum { kPhraseTable = 0, kCategoryTable = 1 };

// The array is taken by reference with its size, so a column list of any length but six does not
// compile. An edit column of -1 is for a table without one, as with the category dictionaries.
CustomTable* makeTable(QWidget* parent, int type, int editColumn, int deleteColumn, const QRect& geometry,
                       const TableColumn (&columns)[6]) {
    auto* table = new CustomTable(parent);
    table->setObjectName(type == kPhraseTable ? "phraseTable" : "categoryTable");
    table->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    table->setTableType(type);
    table->setClickedEvent(editColumn, deleteColumn);
    table->setGeometry(geometry);
    table->setRowCount(1);
    table->setColumnCount(6);
    QVector<QString> titles;
    for (int column = 0; column < 6; ++column) {
        table->setColumnWidth(column, columns[column].width);
        titles << MainWindow::tr(columns[column].title);
    }
    table->addTableTitle(titles);
    return table;
}

// The kinds of user data ticked in one row of the account page, in the
// order the online service takes them.
std::vector<ZuAccountResourceType> chosenKinds(QCheckBox* userWords, QCheckBox* phrases, QCheckBox* settings) {
    // With words and settings ticked this gives {USERDICT, IMECONFIG}; with nothing ticked it
    // stays empty, which confirmSync() turns into a refusal.
    std::vector<ZuAccountResourceType> kinds;
    if (userWords->isChecked()) kinds.push_back(ZU_ACCOUNT_RES_USERDICT);
    if (phrases->isChecked()) kinds.push_back(ZU_ACCOUNT_RES_USERCUSTOM);
    if (settings->isChecked()) kinds.push_back(ZU_ACCOUNT_RES_IMECONFIG);
    return kinds;
}

// The account warnings are set as three short lines.
QString threeLines(const char* first, const char* second, const char* third) {
    return MainWindow::tr(first) + "<br>" + MainWindow::tr(second) + "<br>" + MainWindow::tr(third);
}

}  // namespace

// Creates the editor and both tables, so it has to run before any method that uses phraseEditor_,
// phraseTable_ or cellTable_.
void MainWindow::createDictionaryTables() {
    // One editor serves both adding and changing a phrase; which of its two signals arrives
    // decides between a new row and an update of editedRow_.
    phraseEditor_ = new UserDictDialog(this);
    phraseEditor_->hide();
    connect(phraseEditor_, &UserDictDialog::newUserDict, this, &MainWindow::addUserDict);
    connect(phraseEditor_, &UserDictDialog::updateUserDict, this, &MainWindow::modifyUserDict);

    phraseTable_ = makeTable(ui_->dictWidget, kPhraseTable, 3, 4, QRect(30, 185, 421, 150), kPhraseColumns);
    connect(phraseTable_, &CustomTable::updateClicked, this, &MainWindow::notify_update_table);
    connect(phraseTable_, &CustomTable::deleteClicked, this, &MainWindow::notify_delete_table);
    connect(phraseTable_, &CustomTable::phrasesNotSaved, this, &MainWindow::reportPhrasesNotSaved);

    cellTable_ = makeTable(ui_->dictWidget, kCategoryTable, -1, 4, QRect(30, 420, 421, 200), kCategoryColumns);
    connect(cellTable_, &CustomTable::deleteClicked, this, &MainWindow::notify_delete_cell);
    // A download may end after the browser was closed.
    connect(&cellBrowser_, &CellDictDialog::dictionaryInstalled, cellTable_, &CustomTable::refresh);

    // Ends exactly at the bottom of the category table: top 420 + height 200 = 620. Moving or
    // resizing that table means changing this too.
    ui_->dictWidget->setFixedHeight(620);
}

void MainWindow::refreshDictionaryTables() {
    phraseTable_->refresh();
    cellTable_->refresh();
}

// An empty nickname means nobody is signed in: then only the sync controls are switched off and
// the labels keep the texts they already have.
void MainWindow::loadAccountState() {
    NubiConfig::initConfig();
    const QString nickname = QString::fromStdString(NubiConfig::getNickname());
    if (nickname.isEmpty()) {
        setSyncControlsEnabled(false);
        return;
    }
    ui_->label_36->setText(tr("已登录"));
    ui_->label_38->setText(nickname);
    // The caption doubles as the login state: on_pushButton_11_clicked() compares it to decide
    // between login and logout.
    ui_->pushButton_11->setText(tr("退出登录"));
    showLastSyncTimes();
}

void MainWindow::showLastSyncTimes() {
    const QString uploaded = text(kUploadTimeKey);
    ui_->label_40->setText(uploaded.isEmpty() ? tr("无备份记录") : tr("最新备份: %1").arg(uploaded));
    const QString downloaded = text(kDownloadTimeKey);
    ui_->label_39->setText(downloaded.isEmpty() ? tr("无恢复记录") : tr("最新恢复: %1").arg(downloaded));
}

// Covers both rows of the account page: check boxes 16, 18, 21 with button 12 for the restore, and
// 28, 29, 30 with button 13 for the backup.
void MainWindow::setSyncControlsEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->checkBox_16, ui_->checkBox_18, ui_->checkBox_21,
                                                            ui_->checkBox_28, ui_->checkBox_29, ui_->checkBox_30,
                                                            ui_->pushButton_12, ui_->pushButton_13})
        control->setEnabled(enabled);
}

void MainWindow::on_pushButton_5_clicked() {
    // The editor may still hold the phrase of an earlier edit.
    phraseEditor_->clear();
    phraseEditor_->exec();
}

void MainWindow::addUserDict(QString key, QString pos, QString value) {
    // The signal delivers key, position, value, while the table's columns run key, value,
    // position; hence the swap here and in modifyUserDict().
    phraseTable_->insertRowContent({key, value, pos, CustomTable::kEditMarker, CustomTable::kDeleteMarker});
}

void MainWindow::notify_update_table(int row) {
    QVector<QString> cells;
    phraseTable_->getRowContent(row, cells);
    // Cells 0 to 2 are read below, so a shorter row is ignored.
    if (cells.size() < 3) return;
    // Set before exec(), because updateUserDict can arrive while the editor is still open and
    // modifyUserDict() takes its row from here.
    editedRow_ = row;
    phraseEditor_->setValue(cells[0], cells[1], cells[2]);
    phraseEditor_->exec();
}

void MainWindow::modifyUserDict(QString key, QString pos, QString value) {
    phraseTable_->updateRowContent(editedRow_, {key, value, pos});
}

void MainWindow::notify_delete_table(int row) { phraseTable_->removeRowContent(row); }

void MainWindow::reportPhrasesNotSaved(const QString& file, bool unreadable) {
    write_failure_notice::show(this, file, unreadable ? kPhrasesNotRead : kPhrasesNotWritten);
}

void MainWindow::on_pushButton_2_clicked() {
    SureDialog question(this);
    question.setTitleString(tr("清空词库"));
    question.setContentString(tr("%1").arg("清空用户词库将不可恢复") + "<br>" + tr("%1").arg("确认清除吗?"));
    if (question.exec() != QDialog::Accepted) return;
    // exists() follows a link and is false when the target is gone, so isSymLink() is asked too
    // and a dangling link is still removed. A file that is not there needs no deletion and counts
    // as cleared.
    const QFileInfo file(userDictPath_);
    if (!userDictPath_.isEmpty() && (file.exists() || file.isSymLink()) && !QFile::remove(userDictPath_)) {
        qWarning().noquote() << "MainWindow::on_pushButton_2_clicked | cannot delete" << userDictPath_;
        // The notice text is markup (it uses <br>), so a path containing & or < must be escaped to
        // show as it is.
        tell(tr("清空失败"), tr("用户词库未能清空，无法删除：") + "<br>" + userDictPath_.toHtmlEscaped());
        return;
    }
    ui_->pushButton_2->setEnabled(false);
}

// Shows a notice with a single button and returns once it is closed. Callers escape any outside
// text before passing it in.
void MainWindow::tell(const QString& title, const QString& text) {
    SureDialog notice(this);
    notice.setTitleString(title);
    notice.setContentString(text);
    notice.setLeftButtonString(tr("确定"));
    notice.setRightButtonVisible(false);
    notice.exec();
}

void MainWindow::on_pushButton_19_clicked() {
    // The browser works from the list as it stands now, and the table is reread after it closes to
    // pick up what changed in between.
    cellBrowser_.setValue(cellTable_->getUserDict());
    cellBrowser_.exec();
    cellTable_->refresh();
}

// The row's cells are copied before the removal, since the row number no longer leads to them
// afterwards. Success is then judged by the list itself: if the key is still in getUserDict(), the
// removal was not saved.
void MainWindow::notify_delete_cell(int row) {
    QVector<QString> cells;
    cellTable_->getRowContent(row, cells);
    cellTable_->removeRowContent(row);
    if (cells.isEmpty()) return;
    for (const UserDict& dict : cellTable_->getUserDict()) {
        if (dict.key != cells[0]) continue;
        // The list could not be saved and still holds it: so do the table
        // and the folder, and the module keeps it loaded.
        cellTable_->refresh();
        write_failure_notice::show(this, store_.settings()->fileName());
        return;
    }
    // Reached only when the key has left the list, so a removal that failed is never reported.
    cellBrowser_.notifyServer(cells[0], "delRes", true);
}

// Brings the dictionary files in line with a list that was replaced as a whole by login, logout or
// restore. The callers reload the store first; the old list must be taken ahead of refresh(), or
// both lists would be equal and no change would be found.
void MainWindow::reconcileCategoryDictionaries() {
    const QVector<UserDict> before = cellTable_->getUserDict();
    cellTable_->refresh();
    const QVector<UserDict> after = cellTable_->getUserDict();
    const QMap<QString, QString> changes = dict_reconcile::changes(before, after);
    qDebug() << "cell dict changed, value=" << changes;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        // Additions wait for the second loop, because bringBack() needs the whole UserDict and
        // this map holds just keys and actions.
        if (it.value() != "addRes") cellBrowser_.setAside(it.key());
    }
    // Listed now: brought back or fetched when it joined the list, and also
    // when it was listed before but its file is gone (the browser would
    // offer it for download again).
    for (const UserDict& dict : after) {
        // value() returns an empty string for a key without a change, so a dictionary found in
        // both lists is brought back only if its file is missing.
        if (changes.value(dict.key) == "addRes" || !QFileInfo::exists(celldict::filePath(dict.key)))
            cellBrowser_.bringBack(dict);
    }
}

void MainWindow::on_pushButton_11_clicked() {
    if (ui_->pushButton_11->text() == tr("点击登录")) {
        loginDialog_.clear();
        // The result is only logged; the page itself is updated in on_login().
        const int result = loginDialog_.exec();
        if (result == 1)
            qDebug() << "login success";
        else if (result == 0)
            qDebug() << "register dialog is opened";
        else
            qDebug() << "login dialog closed";
        return;
    }
    SureDialog question(this);
    question.setTitleString(tr("账户操作"));
    question.setContentString(threeLines("退出登录后，本机换回您登录前自己的用户", "词库、自定义短语和设置；登录期间未备份",
                                         "到云端的更改将不再保留。请确认是否继续？"));
    question.setLeftButtonString(tr("确认"));
    question.setRightButtonString(tr("取消"));
    if (question.exec() == QDialog::Accepted) loginDialog_.logout();
}

// A login has put the account's files in place of the user's own, so the store is reread before
// the page and the dictionaries are brought up to date from it.
void MainWindow::on_login(QString nickname) {
    store_.reload();
    init();
    reconcileCategoryDictionaries();
    ui_->label_36->setText(tr("已登录"));
    ui_->label_38->setText(nickname);
    ui_->pushButton_11->setText(tr("退出登录"));
    setSyncControlsEnabled(true);
    showLastSyncTimes();
}

// No label or control is changed: LoginThread signs out only after the user's files are back, so
// the page must go on showing the account.
void MainWindow::on_logout_failed(QString error) {
    tell(tr("退出登录未完成"), tr("您登录前的文件未能放回原处：") + "<br>" + error.toHtmlEscaped() + "<br>" +
                                   tr("账号仍保持登录，请检查该文件夹后再试。"));
}

// Any code but 0 leaves the page as it is. On success the user's own files are back in place, so
// the same reload steps run as after a login.
void MainWindow::on_logout(int code) {
    if (code != 0) return;
    store_.reload();
    init();
    reconcileCategoryDictionaries();
    ui_->pushButton_11->setText(tr("点击登录"));
    ui_->label_36->setText(tr("未登录"));
    ui_->label_38->setText(tr("无"));
    // The no-record texts are set directly, whatever times the reloaded settings hold.
    ui_->label_40->setText(tr("无备份记录"));
    ui_->label_39->setText(tr("无恢复记录"));
    setSyncControlsEnabled(false);
}

// Returns true only if something was ticked and the user confirmed. With nothing ticked the dialog
// just says so, and the answer is false whichever button closes it.
bool MainWindow::confirmSync(const std::vector<ZuAccountResourceType>& kinds, const SyncQuestion& question) {
    SureDialog dialog(this);
    dialog.setTitleString(tr("账户同步"));
    if (kinds.empty()) {
        dialog.setContentString(tr(question.nothingChosen));
        dialog.exec();
        return false;
    }
    dialog.setContentString(threeLines(question.warning[0], question.warning[1], question.warning[2]));
    dialog.setLeftButtonString(tr(question.confirm));
    dialog.setRightButtonString(tr(question.cancel));
    return dialog.exec() == QDialog::Accepted;
}

void MainWindow::on_pushButton_13_clicked() {
    // The texts are kept untranslated, since confirmSync() applies tr() to each of them when it
    // shows the question.
    static const SyncQuestion backup = {
        "请选择您需要备份的用户数据",
        {"您正在执行备份操作，备份后您的云", "端数据将被本地覆盖，为避免数据丢", "失，请确认是否继续？"},
        "确认备份",
        "取消备份",
    };
    const std::vector<ZuAccountResourceType> kinds =
        chosenKinds(ui_->checkBox_28, ui_->checkBox_29, ui_->checkBox_30);
    if (!confirmSync(kinds, backup)) return;
    syncDialog_.upload(kinds);
    syncDialog_.exec();
}

void MainWindow::on_pushButton_12_clicked() {
    static const SyncQuestion restore = {
        "请选择您需要恢复的用户数据",
        {"您正在执行恢复操作，恢复后您的本", "地数据将被云端覆盖，为避免数据丢", "失，请确认是否继续？"},
        "确认恢复",
        "取消恢复",
    };
    const std::vector<ZuAccountResourceType> kinds =
        chosenKinds(ui_->checkBox_16, ui_->checkBox_18, ui_->checkBox_21);
    if (!confirmSync(kinds, restore)) return;
    syncDialog_.download(kinds);
    // However the dialog is closed, what the restore wrote is applied: now
    // when it has ended, else when its result comes.
    restoreOnScreen_ = true;
    // exec() runs its own event loop, so notify_upload_result() can be called before it returns.
    // With restoreOnScreen_ set it then only marks the restore as ended, and the files are applied
    // below, once the dialog has gone. If the dialog closes first, restoreEnded_ is still false
    // here and the later result applies them itself.
    syncDialog_.exec();
    restoreOnScreen_ = false;
    if (restoreEnded_) applyRestoredFiles();
}

void MainWindow::applyRestoredFiles() {
    // Cleared so that one result is applied once; left set, closing the next restore dialog would
    // apply it again.
    restoreEnded_ = false;
    store_.reload();
    reconcileCategoryDictionaries();
    init();
}

// Type 1 is a backup and any other value is handled as a restore. The time is recorded only on
// success.
void MainWindow::notify_upload_result(int type, bool ok) {
    if (ok) {
        const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        if (type == 1) {
            ui_->label_40->setText(tr("最新备份: %1").arg(now));
            write(kUploadTimeKey, now);
        } else {
            ui_->label_39->setText(tr("最新恢复: %1").arg(now));
            write(kDownloadTimeKey, now);
        }
    }
    if (type == 1) return;
    // Set for a failed restore as well, since it may have replaced some files before it stopped.
    restoreEnded_ = true;
    if (!restoreOnScreen_) applyRestoredFiles();
}
