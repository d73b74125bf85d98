/*
 * Shows the progress and outcome of a backup or restore that runs on one worker thread. A request
 * is launched at once or, while an earlier transfer still runs, kept as the single pending one
 * until worker_finished. Each launched worker has an entry in pendingResults saying how its result
 * is to be used; on_upload takes them from the front, while new requests and time-outs change the
 * last one.
 */
#include "useruploaddialog.h"

#include <QDebug>

#include "accountrequestthread.h"
#include "button_styles.h"
#include "support/accounts_resources.h"
#include "support/dialog_frame.h"
#include "ui_useruploaddialog.h"
#include "wtk/theme.h"
#include "wtk/theme_colours.h"

namespace {

const char* const kSuccessMark = "QLabel{background:url(:/res/dh.png)}";
const char* const kFailureMark = "QLabel{background:url(:/res/ch.png)}";

}  // namespace

UserUploadDialog::UserUploadDialog(QWidget* parent) : wtk::FramedDialog(parent), ui(new Ui::UserUploadDialog) {
    accounts_resources::initResources();
    ui->setupUi(this);
    dialog_frame::apply(this);

    wtk::followTheme(this, [this](bool dark) {
        ui->pushButton->setStyleSheet(button_styles::filled(dark));
        ui->label_3->setStyleSheet(QString("QLabel{font:10pt; color:%1}").arg(wtk::noticeOrange(dark)));
    });
    // Stays disabled until showOutcome, so the button cannot close the dialog during a transfer.
    ui->pushButton->setEnabled(false);
    dialog_frame::showSpinner(movie, ui->label_2);
    ui->label_5->hide();
    ui->label_6->hide();

    // Makes the thread findable as a child. As a member it is destroyed before the QObject base
    // deletes children, and it leaves the child list then, so it is not deleted twice.
    uploadThread.setParent(this);
    uploadThread.setObjectName("uploadThread");
    connect(&uploadThread, &UploadThread::invoke_upload, this, &UserUploadDialog::on_upload);
    connect(&uploadThread, &QThread::finished, this, &UserUploadDialog::worker_finished);
    timer.setSingleShot(true);
    timer.setInterval(kAccountRequestTimeoutMs);
    connect(&timer, &QTimer::timeout, this, &UserUploadDialog::upload_timeout);
}

UserUploadDialog::~UserUploadDialog() {
    // A restore may be writing the user's files.
    uploadThread.wait();
    delete ui;
}

void UserUploadDialog::upload(const std::vector<ZuAccountResourceType>& types) { start(UploadThread::Upload, types); }

void UserUploadDialog::download(const std::vector<ZuAccountResourceType>& types) {
    start(UploadThread::Download, types);
}

void UserUploadDialog::start(int mode, const std::vector<ZuAccountResourceType>& types) {
    showRunning();
    // Started even when the request has to wait, so time spent behind an earlier transfer counts
    // towards the time-out.
    timer.start();
    movie.start();
    if (uploadThread.isRunning()) {
        // An earlier transfer still runs (it timed out, or the dialog was
        // closed on it): this one starts when it has ended. The earlier
        // result, if still wanted, is reported but no longer shown.
        if (!pendingResults.empty()) pendingResults.back() = ResultUse::ReportOnly;
        // A newer request overwrites one that is still waiting.
        hasPending = true;
        pendingMode = mode;
        pendingTypes = types;
        return;
    }
    launch(mode, types);
}

// Call only when the worker is idle, since setType ignores a running one. The entry is added
// before the start so that the result finds it.
void UserUploadDialog::launch(int mode, const std::vector<ZuAccountResourceType>& types) {
    pendingResults.push_back(ResultUse::Show);
    uploadThread.setType(mode, types);
    uploadThread.start(QThread::InheritPriority);
}

void UserUploadDialog::showRunning() {
    timer.stop();
    movie.stop();
    ui->pushButton->setEnabled(false);
    ui->label_5->hide();
    ui->label_6->hide();
    ui->label_2->show();
    ui->label_3->show();
}

void UserUploadDialog::showOutcome(bool ok, const QString& text) {
    timer.stop();
    movie.stop();
    ui->label_2->hide();
    ui->label_3->hide();
    ui->pushButton->setEnabled(true);
    ui->label_5->setStyleSheet(ok ? kSuccessMark : kFailureMark);
    ui->label_6->setText(text);
    ui->label_5->show();
    ui->label_6->show();
    repaint();
}

// Example: A times out and its entry becomes ShowLate; B is then requested and turns it into
// ReportOnly. A's result is only emitted, and B starts with a new Show entry.
void UserUploadDialog::on_upload(int type, int val) {
    // Results arrive in the order the workers ran.
    if (pendingResults.empty()) return;
    const ResultUse use = pendingResults.front();
    pendingResults.pop_front();
    const bool ok = val == 0;
    if (use != ResultUse::ReportOnly) {
        showOutcome(ok, ok ? "账号同步成功" : "账号同步失败");
        // Only a result that missed its time-out reopens a closed dialog; one that came in time
        // leaves it closed.
        if (use == ResultUse::ShowLate && !isVisible()) show();
    }
    emit upload_result(type, ok);
}

void UserUploadDialog::upload_timeout() {
    // A request still waiting for an earlier worker is given up before it
    // started; a running one is shown late when it ends.
    if (hasPending) {
        // The request never gets an entry, so no upload_result follows for it. The earlier
        // worker's entry is left as it is.
        hasPending = false;
    } else if (!pendingResults.empty()) {
        pendingResults.back() = ResultUse::ShowLate;
    }
    showOutcome(false, "账号同步超时");
    // Holds the GUI for 100 ms at most and only chooses the log text; the worker runs on.
    if (uploadThread.wait(100)) {
        qDebug() << "user upload thread quit success";
    } else {
        qDebug() << "user upload thread quit fail";
    }
}

// The worker's result was queued before its finished signal, so the old entry is already taken
// when the next launch adds its own.
void UserUploadDialog::worker_finished() {
    if (!hasPending) return;
    hasPending = false;
    launch(pendingMode, pendingTypes);
}

void UserUploadDialog::on_pushButton_clicked() { accept(); }
