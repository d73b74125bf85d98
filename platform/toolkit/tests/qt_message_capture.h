// Collects the Qt messages of a test while it lives.
#pragma once

#include <QStringList>
#include <QtGlobal>

class QtMessageCapture {
public:
    QtMessageCapture();
    ~QtMessageCapture();
    // The messages starting with `prefix`, in order.
    QStringList startingWith(const QString& prefix) const;
    const QStringList& all() const { return messages_; }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message);
    QStringList messages_;
    QtMessageHandler previous_;
};
