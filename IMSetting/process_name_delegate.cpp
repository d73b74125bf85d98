/*
 * Puts a validator on the line edit Qt creates for a cell, so a change that would bring the
 * separator into the text is turned down and a tooltip appears below the editor.
 */
#include "process_name_delegate.h"

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace {

// Refuses any text holding the separator and shows why beside the editor.
class ProcessNameValidator : public QValidator {
public:
    explicit ProcessNameValidator(QLineEdit* editor) : QValidator(editor), editor_(editor) {}

    State validate(QString& input, int&) const override {
        if (!input.contains(ProcessNameDelegate::kSeparator)) return Acceptable;
        QToolTip::showText(editor_->mapToGlobal(QPoint(0, editor_->height())), ProcessNameDelegate::refusalText(),
                           editor_);
        // Invalid makes QLineEdit keep its earlier text, so pasting "a;b" adds nothing, not even
        // "ab".
        return Invalid;
    }

private:
    QLineEdit* editor_;
};

}  // namespace

QString ProcessNameDelegate::refusalText() { return tr("进程名称不能包含“;”"); }

ProcessNameDelegate::ProcessNameDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* ProcessNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The line is the validator's parent, so the validator is destroyed with its editor.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setValidator(new ProcessNameValidator(line));
    return editor;
}
