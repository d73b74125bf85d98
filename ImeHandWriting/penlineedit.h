// The pen width chooser's parts: the item painter that draws each width as a
// line sample, and the read-only line edit that shows the chosen width as a
// line. Both read the width in pixels from the item's Qt::UserRole value.
#pragma once

#include <QAbstractItemDelegate>
#include <QLineEdit>

class QPenStyleDelegate : public QAbstractItemDelegate {
    Q_OBJECT

public:
    explicit QPenStyleDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Its parent must be the width chooser (a QComboBox).
class PenLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit PenLineEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
