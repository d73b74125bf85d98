// The blocking part of a backup (mode 1: one upload call per kind of data,
// every kind tried) or a restore (mode 2: one download call for all kinds),
// off the GUI thread. Reports the mode and the result code (0 success; for
// an upload the code of the last failed call).
#pragma once

#include <QThread>

#include <vector>

#include <nubi/ZuTypes.h>

class UploadThread : public QThread {
    Q_OBJECT

public:
    enum Mode { Upload = 1, Download = 2 };

    explicit UploadThread(QThread* parent = nullptr);

    // Stores the mode and a copy of the list; only while not running.
    void setType(int mode, const std::vector<ZuAccountResourceType>& types);

signals:
    void invoke_upload(int type, int val);

protected:
    void run() override;

private:
    int mode = 0;
    std::vector<ZuAccountResourceType> types;
};
