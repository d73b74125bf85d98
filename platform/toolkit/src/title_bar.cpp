/*
 * Lays out icon, title and two buttons in a row and turns clicks into signals; the bar never
 * minimises or closes anything itself, its owner does. Mouse events go to drag_ together with
 * window(), so that dragging concerns the whole top-level window and not the bar alone. The shadow
 * is painted in a strip that the layout leaves free.
 */
#include "wtk/title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "window_button.h"

namespace wtk {

namespace {
constexpr int kHeight = 40;
// Also the row's bottom margin, so the shadow never runs under the labels or buttons: 40 - 4
// leaves them 36 pixels.
constexpr int kShadowDepth = 4;
}  // namespace

TitleBar::TitleBar(QWidget* parent)
    : QWidget(parent),
      icon_(new QLabel(this)),
      title_(new QLabel(this)),
      minimize_(new WindowButton(WindowButton::Kind::Minimize, this)),
      close_(new WindowButton(WindowButton::Kind::Close, this)) {
    setObjectName("wtkTitleBar");
    setFixedHeight(kHeight);
    icon_->setFixedSize(20, 20);
    // An icon may deliver a smaller picture than asked for; it is stretched to fill the label.
    icon_->setScaledContents(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, kShadowDepth);
    row->setSpacing(8);
    row->addWidget(icon_);
    // The only stretch in the row: the title takes the spare width and keeps the buttons at the
    // right edge.
    row->addWidget(title_, 1);
    row->addWidget(minimize_);
    row->addWidget(close_);
    connect(minimize_, &QAbstractButton::clicked, this, &TitleBar::minimizeRequested);
    connect(close_, &QAbstractButton::clicked, this, &TitleBar::closeRequested);
}

void TitleBar::setShadowEnabled(bool enabled) {
    shadow_ = enabled;
    // Only a repaint is needed, as the margin stays and nothing moves when the shadow goes.
    update();
}

void TitleBar::setTitle(const QString& title) { title_->setText(title); }

void TitleBar::setIcon(const QIcon& icon) { icon_->setPixmap(icon.pixmap(20, 20)); }

void TitleBar::paintEvent(QPaintEvent*) {
    if (!shadow_) return;
    QPainter p(this);
    // With a height of 40 the shade runs from y = 36, black at alpha 40 of 255, to fully
    // transparent at y = 40.
    QLinearGradient shade(0, height() - kShadowDepth, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 40));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, height() - kShadowDepth, width(), kShadowDepth), shade);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (!drag_.press(window(), event)) QWidget::mousePressEvent(event);
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.move(window(), event)) QWidget::mouseMoveEvent(event);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_.release(event)) QWidget::mouseReleaseEvent(event);
}

}  // namespace wtk
