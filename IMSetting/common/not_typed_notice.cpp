/*
 * Puts the untyped text in place of %1 in a fixed sentence, logs the bare text as a warning, and
 * shows the sentence as a tooltip tied to the pad.
 */
#include "not_typed_notice.h"

#include <QDebug>
#include <QPoint>
#include <QToolTip>
#include <QWidget>

QString notTypedNotice(const QString& text) {
    return QString::fromUtf8("“%1”没有输入：原输入位置已失去焦点或输入法未运行").arg(text);
}

void showNotTypedNotice(QWidget* pad, const QString& text) {
    const QString notice = notTypedNotice(text);
    qWarning().noquote() << "not typed:" << text;
    QToolTip::showText(pad->mapToGlobal(QPoint(10, 10)), notice, pad);
}
