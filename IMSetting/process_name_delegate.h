// The editor of the conflict-process list's cells. The list is stored as one
// ";"-joined value, so a ";" typed into a name would turn it into two names
// the next time the list is read: the editor refuses the character and says
// why, next to the cell.
#pragma once

#include <QStyledItemDelegate>

class ProcessNameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The character no name may hold.
    static constexpr QChar kSeparator = QLatin1Char(';');
    // What the user is told when typing or pasting it.
    static QString refusalText();

    explicit ProcessNameDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
