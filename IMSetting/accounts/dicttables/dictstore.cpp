/*
 * Applies each change to the rows in memory first and then calls the subclass's save(), which may
 * itself replace the rows.
 */
#include "dictstore.h"

int DictStore::appendRow(const QString& key, const QString& value, const QString& number) {
    ++counter;
    rows.append(UserDict{key, value, number, QString::number(counter)});
    return counter;
}

int DictStore::addUserDict(QString key, QString value, QString number) {
    // The serial is kept apart because save() may take the new row back; it is returned even then.
    const int serial = appendRow(key, value, number);
    save();
    return serial;
}

void DictStore::deleteUserDict(QString serial) {
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].serial == serial) {
            rows.remove(i);
            break;
        }
    }
    save();
}

void DictStore::updateUserDict(QString key, QString value, QString number, QString serial) {
    for (UserDict& row : rows) {
        if (row.serial == serial) row = UserDict{key, value, number, serial};
    }
    save();
}

// Clearing leaves the counter alone; numbering restarts only if init() calls restartSerials().
void DictStore::refresh() {
    rows.clear();
    init();
}
