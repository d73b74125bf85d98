/*
 * A frameless dialog that draws its own border and close button and can be dragged by its free
 * spots. Mouse events go to drag_ first and reach QDialog only when it did not use them. The close
 * button and a close of the visible window both end in done(ClosedByUser).
 */
#include "wtk/framed_dialog.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "window_button.h"

namespace wtk {

namespace {
constexpr int kCloseMargin = 8;
}  // namespace

FramedDialog::FramedDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::Dialog | Qt::FramelessWindowHint),
      close_(new WindowButton(WindowButton::Kind::Close, this)) {
    close_->setObjectName("wtkDialogCloseButton");
    connect(close_, &QAbstractButton::clicked, this, [this] { done(ClosedByUser); });
    placeCloseButton();
}

void FramedDialog::setCloseButtonVisible(bool visible) {
    // Kept apart from the button's own state, because a child's isVisible() is false as long as
    // the dialog itself is not shown.
    closeVisible_ = visible;
    close_->setVisible(visible);
}

bool FramedDialog::closeButtonVisible() const { return closeVisible_; }

QAbstractButton* FramedDialog::closeButton() const { return close_; }

void FramedDialog::placeCloseButton() {
    // The button keeps its distance from the right edge, so this must run after each resize: at a
    // width of 400 and a button 30 wide, x is 400 - 30 - 8 = 362.
    close_->move(width() - close_->width() - kCloseMargin, kCloseMargin);
    close_->raise();
}

void FramedDialog::closeEvent(QCloseEvent* event) {
    // QDialog would reject(); a close that did not come from accept() or
    // reject() is the user's, whatever way it took.
    if (isVisible()) done(ClosedByUser);
    event->accept();
}

void FramedDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeCloseButton();
}

void FramedDialog::showEvent(QShowEvent* event) {
    // Forms add their widgets after the button; keep it on top of them.
    placeCloseButton();
    QDialog::showEvent(event);
}

void FramedDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // A one pixel pen draws drawRect()'s right and bottom lines one pixel beyond the rectangle;
    // without the -1 they would fall outside the dialog.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FramedDialog::mousePressEvent(QMouseEvent* event) {
    if (!drag_.press(this, event)) QDialog::mousePressEvent(event);
}

void FramedDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.move(this, event)) QDialog::mouseMoveEvent(event);
}

void FramedDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_.release(event)) QDialog::mouseReleaseEvent(event);
}

}  // namespace wtk
