#include "write_failure_notice.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>

#include "suredialog.h"

namespace write_failure_notice {

const char kMessage[] = "设置未能保存，无法写入：";

QString shortenedPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width) return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const int room = width - metrics.horizontalAdvance(QLatin1Char('/') + name);
    if (slash < 0 || room <= metrics.horizontalAdvance(QStringLiteral("…")))
        return metrics.elidedText(path, Qt::ElideLeft, width);
    return metrics.elidedText(path.left(slash), Qt::ElideMiddle, room) + QLatin1Char('/') + name;
}

void show(QWidget* parent, const QString& fileName, const char* message) {
    SureDialog notice(parent);
    // Over a window that bypasses the window manager (the handwriting pad's
    // pen settings) a managed notice would open behind it.
    if (parent && (parent->window()->windowFlags() & Qt::X11BypassWindowManagerHint))
        notice.setWindowFlags(notice.windowFlags() | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    notice.setTitleString(QCoreApplication::translate("write_failure_notice", "保存失败"));
    // A path has no spaces to wrap at: shorten the middle of its folder, the
    // file's own name stays whole; the whole path is in the tool tip and the
    // log. Measured in the font the message is drawn in, its style sheet's.
    auto* content = notice.findChild<QLabel*>("label_3");
    QString shown = fileName;
    if (content) {
        content->ensurePolished();
        shown = shortenedPath(fileName, QFontMetrics(content->font()), content->contentsRect().width());
    }
    notice.setContentString(QCoreApplication::translate("write_failure_notice", message) + "<br>" +
                            shown.toHtmlEscaped());
    notice.setToolTip(fileName);
    notice.setLeftButtonString(QCoreApplication::translate("write_failure_notice", "确定"));
    notice.setRightButtonVisible(false);
    notice.exec();
}

}  // namespace write_failure_notice
