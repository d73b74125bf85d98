#include "write_failure_notice.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>

#include "suredialog.h"

namespace write_failure_notice {

const char kMessage[] = "设置未能保存，无法写入：";

void show(QWidget* parent, const QString& fileName, const char* message) {
    SureDialog notice(parent);
    // Over a window that bypasses the window manager (the handwriting pad's
    // pen settings) a managed notice would open behind it.
    if (parent && (parent->window()->windowFlags() & Qt::X11BypassWindowManagerHint))
        notice.setWindowFlags(notice.windowFlags() | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    notice.setTitleString(QCoreApplication::translate("write_failure_notice", "保存失败"));
    // A path has no spaces to wrap at: shorten its middle, the whole path
    // is in the tool tip and the log.
    auto* content = notice.findChild<QLabel*>("label_3");
    const QString shown =
        content ? QFontMetrics(content->font()).elidedText(fileName, Qt::ElideMiddle, content->width()) : fileName;
    notice.setContentString(QCoreApplication::translate("write_failure_notice", message) + "<br>" +
                            shown.toHtmlEscaped());
    notice.setToolTip(fileName);
    notice.setLeftButtonString(QCoreApplication::translate("write_failure_notice", "确定"));
    notice.setRightButtonVisible(false);
    notice.exec();
}

}  // namespace write_failure_notice
