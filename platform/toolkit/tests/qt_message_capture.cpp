/*
 * Swaps in a Qt message handler for the life of the object and restores the previous one
 * afterwards; meanwhile messages are stored, not passed on.
 */
#include "qt_message_capture.h"

namespace {
// Qt takes a plain function as handler, so the static collect() finds its object through this.
QtMessageCapture* g_active = nullptr;
}

QtMessageCapture::QtMessageCapture() {
    g_active = this;
    previous_ = qInstallMessageHandler(&QtMessageCapture::collect);
}

QtMessageCapture::~QtMessageCapture() {
    qInstallMessageHandler(previous_);
    g_active = nullptr;
}

void QtMessageCapture::collect(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (g_active) g_active->messages_ << message;
}

QStringList QtMessageCapture::startingWith(const QString& prefix) const {
    QStringList out;
    for (const QString& m : messages_)
        if (m.startsWith(prefix)) out << m;
    return out;
}
