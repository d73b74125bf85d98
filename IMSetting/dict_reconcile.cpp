/*
 * Compares two dictionary lists by key and returns the command for each difference.
 */
#include "dict_reconcile.h"

namespace dict_reconcile {

QMap<QString, QString> changes(const QVector<UserDict>& before, const QVector<UserDict>& after) {
    QMap<QString, QString> commands;
    for (const UserDict& dict : after) commands.insert(dict.key, "addRes");
    // With a, b before and b, c after, b cancels out, leaving delRes for a and addRes for c.
    for (const UserDict& dict : before) {
        if (commands.contains(dict.key))
            commands.remove(dict.key);
        else
            commands.insert(dict.key, "delRes");
    }
    return commands;
}

}  // namespace dict_reconcile
