/*
 * Box and character are matched by list position alone, so load and save must be given the boxes
 * in one order.
 */
#include "check_flags.h"

#include <QCheckBox>

namespace check_flags {

void load(const QString& flags, const QList<QCheckBox*>& boxes) {
    for (int i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(i < flags.size() && flags[i] == '1');
}

QString save(const QList<QCheckBox*>& boxes) {
    QString flags;
    for (QCheckBox* box : boxes) flags += box->isChecked() ? '1' : '0';
    return flags;
}

}  // namespace check_flags
