#include "appbuttonlabel.h"

#include <QPushButton>

#include "wtk/theme.h"

AppButtonLabel::AppButtonLabel(QWidget* parent)
    : wtk::ThemedLabel(parent, Qt::WindowFlags()), iconButton_(new QPushButton(this)) {
    setMouseTracking(true);
    iconButton_->setGeometry(40, 16, 14, 14);
    // The icon is part of the entry: a click on it must reach the label (and
    // the owner's event filter) like a click on the text.
    iconButton_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setContentsMargins(65, 0, 0, 0);
}

void AppButtonLabel::mouseMoveEvent(QMouseEvent*) { setCursor(Qt::PointingHandCursor); }

void AppButtonLabel::setCustomStyle(const bool& plain) {
    const int n = m_index + 1;
    const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
    if (!plain) {
        iconButton_->setStyleSheet(
            QString("QPushButton{border-image:url(:/res/%1_1.svg);background:transparent;}").arg(n));
        // The dark theme's light text would fade into the blue (2.3:1); dark
        // text reads on it as in the light theme.
        setStyleSheet(dark ? "QLabel{font:10pt; background-color:#339dff; color:#000000}"
                           : "QLabel{font:10pt; background-color:#339dff}");
        return;
    }
    if (dark)
        iconButton_->setStyleSheet(
            QString("QPushButton{border-image:url(:/res/%1.svg);background:transparent;}").arg(n));
    else
        iconButton_->setStyleSheet(
            QString("QPushButton{border-image:url(:/res/%1%2.svg);background:transparent;}")
                .arg(n)
                .arg(n));
    setStyleSheet("QLabel{font:10pt; }");
}
