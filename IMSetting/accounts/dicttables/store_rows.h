// The rows of a dictionary store and the serials handed out to them. A
// serial is never reused while the rows live; restartSerials() (used by a
// reload) numbers from 1 again.
#pragma once

#include <QString>
#include <QVector>

#include "userdict.h"

class StoreRows {
public:
    QVector<UserDict>& list() { return rows_; }

    // Drops the rows; the serials go on.
    void clear() { rows_.clear(); }
    void restartSerials() { counter_ = 0; }
    // Appends a row with the next serial and returns it.
    int add(const QString& key, const QString& value, const QString& number);
    // Removes the first row with this serial, if any.
    void remove(const QString& serial);
    // Rewrites every row with this serial.
    void update(const QString& key, const QString& value, const QString& number, const QString& serial);

private:
    QVector<UserDict> rows_;
    int counter_ = 0;
};
