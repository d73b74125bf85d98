/*
 * Holds rows in memory and finds them by serial; nothing here saves them.
 */
#include "store_rows.h"

int StoreRows::add(const QString& key, const QString& value, const QString& number) {
    // Removals never lower the counter: after serials 1, 2 and 3, with 3 removed, the next row
    // gets 4.
    ++counter_;
    rows_.append(UserDict{key, value, number, QString::number(counter_)});
    return counter_;
}

void StoreRows::remove(const QString& serial) {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].serial == serial) {
            rows_.remove(i);
            return;
        }
    }
}

void StoreRows::update(const QString& key, const QString& value, const QString& number, const QString& serial) {
    for (UserDict& row : rows_) {
        if (row.serial == serial) row = UserDict{key, value, number, serial};
    }
}
