// Counts one usage event of the settings program (a program start, a page
// chosen from the menu) with the online service, off the GUI thread: the
// call may reach the network. The owner sets the event name and starts the
// thread; a start while the previous report still runs is ignored (that
// event goes uncounted). The destructor waits for a running report.
#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

class ReportThread : public QThread {
    Q_OBJECT

public:
    explicit ReportThread(QThread* parent = nullptr);
    ~ReportThread() override;

    void setValue(QString name);

protected:
    void run() override;

private:
    QMutex nameLock_;
    QString name_;
};
