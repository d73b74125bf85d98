/*
 * Draws pen widths as line samples, both in the chooser's item list and in its edit field, with
 * one shared pen so that the two look alike.
 */
#include "penlineedit.h"

#include <QComboBox>
#include <QPainter>

namespace {

QPen samplePen(const QPalette& palette, int width) {
    return QPen(palette.brush(QPalette::Current, QPalette::Highlight), width, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
}

}  // namespace

QPenStyleDelegate::QPenStyleDelegate(QObject* parent) : QAbstractItemDelegate(parent) {}

void QPenStyleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const int width = index.data(Qt::UserRole).toInt();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->save();
        painter->fillRect(option.rect, QColor("#eeeeee"));
    }
    painter->setPen(samplePen(option.palette, width));
    const int y = option.rect.top() + option.rect.height() / 2;
    painter->drawLine(0, y, option.rect.right(), y);
    if (selected) painter->restore();
}

QSize QPenStyleDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return QSize(100, 30); }

PenLineEdit::PenLineEdit(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

// The base class is not called, so no text or cursor is drawn. Without a QComboBox parent the
// width is 0, which Qt draws as a one-pixel line.
void PenLineEdit::paintEvent(QPaintEvent*) {
    auto* chooser = qobject_cast<QComboBox*>(parentWidget());
    const int width = chooser ? chooser->currentData(Qt::UserRole).toInt() : 0;
    QPainter painter(this);
    painter.setPen(samplePen(palette(), width));
    // Square caps reach half the pen width past both ends, and the margin leaves room for them: a
    // 6-pixel line starts at x 2.
    painter.drawLine(5, height() / 2, this->width() - 6, height() / 2);
}
