// Ends the event loop cleanly on SIGTERM, SIGINT and SIGHUP (a logout, a
// kill, a closed terminal), so what the pad still has to save is saved when
// app.exec() returns instead of being lost with the process.
//
// The handler only writes one byte to a pipe; the GUI thread reads it and
// quits. One object per process; the old handlers come back when it goes.
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

class QuitOnSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    void onSignal();

    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3];
};
