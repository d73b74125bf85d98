// What changes when the list of installed category dictionaries was
// replaced (a login, a logout or a restore swaps the settings file that
// records it): "addRes" for each id only in the new list (its file is put in
// place and the module loads it), "delRes" for each id only in the old list
// (its file is set aside and the module unloads it). Ids in both lists are
// left alone. The map is ordered by id text, the order the changes are made
// in; the browser makes them (CellDictDialog::bringBack and setAside), so
// that no dictionary file is lost on the way.
#pragma once

#include <QMap>
#include <QString>
#include <QVector>

#include "userdict.h"

namespace dict_reconcile {

QMap<QString, QString> changes(const QVector<UserDict>& before, const QVector<UserDict>& after);

}  // namespace dict_reconcile
