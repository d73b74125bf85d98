// Backup of the signed-in user's data to the online service and restore from
// there, with a spinner while the transfer runs and the outcome afterwards:
// "账号同步成功", "账号同步失败", or "账号同步超时" when no result came within
// 60 s. The confirm button is enabled only once the transfer has ended.
//
// Use: upload() or download() with the ticked kinds (2 learned words,
// 4 custom phrases, 18 settings), then exec(). Modal run: 1 by the confirm
// button, -1 by the close button.
//
// A transfer that timed out keeps running until the service answers (it is
// never stopped by force, and a restore may be writing the user's files).
// Its late result is not dropped, since the service has done the work: it
// is shown in place of "账号同步超时" (the dialog comes back if it was
// closed) and reported by upload_result like any other, so the caller can
// finish what the transfer started. A transfer requested meanwhile waits for
// it and starts as soon as it has ended; the late result is then reported
// but not shown.
#pragma once

#include <QMovie>
#include <QTimer>

#include <deque>
#include <vector>

#include "uploadthread.h"
#include "wtk/framed_dialog.h"

namespace Ui {
class UserUploadDialog;
}

class UserUploadDialog : public wtk::FramedDialog {
    Q_OBJECT

public:
    explicit UserUploadDialog(QWidget* parent = nullptr);
    // Waits for a running transfer (a restore may be writing the user's files).
    ~UserUploadDialog() override;

    // Start a backup (mode 1) or a restore (mode 2) and return at once.
    void upload(const std::vector<ZuAccountResourceType>& types);
    void download(const std::vector<ZuAccountResourceType>& types);

signals:
    // Once per transfer that was started, also after its time-out: mode 1
    // backup, 2 restore, and whether it succeeded.
    void upload_result(int mode, bool ok);

private slots:
    void on_upload(int type, int val);
    void upload_timeout();
    void on_pushButton_clicked();
    void worker_finished();

private:
    void start(int mode, const std::vector<ZuAccountResourceType>& types);
    void launch(int mode, const std::vector<ZuAccountResourceType>& types);
    void showRunning();
    void showOutcome(bool ok, const QString& text);

    Ui::UserUploadDialog* ui;
    UploadThread uploadThread;
    QMovie movie;
    QTimer timer;
    // What to do with each worker result still to come, oldest first: show
    // it (the transfer on screen), show it late (the transfer on screen timed
    // out: the dialog is shown again), or only report it (a transfer replaced
    // on screen by a newer request).
    enum class ResultUse { Show, ShowLate, ReportOnly };
    std::deque<ResultUse> pendingResults;
    bool hasPending = false;
    int pendingMode = 0;
    std::vector<ZuAccountResourceType> pendingTypes;
};
