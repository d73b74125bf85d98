// Settings stored as a row of '1'/'0' characters, one per check box
// (fuzzy syllables, page keys).
#pragma once

#include <QList>
#include <QString>

class QCheckBox;

namespace check_flags {

// Box i is checked when character i is '1'; a position past the end of the
// text counts as off.
void load(const QString& flags, const QList<QCheckBox*>& boxes);
// One character per box, '1' for checked.
QString save(const QList<QCheckBox*>& boxes);

}  // namespace check_flags
