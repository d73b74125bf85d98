// The store behind a dictionary table: a list of rows kept in step with its
// backing storage (the custom-phrase file, or the installed-dictionary group
// of the settings file). Every operation that changes the rows ends by
// saving them.
//
// Serials are handed out by the store, unique within it and never reused
// while it lives; only refresh() numbers the rows afresh from 1.
#pragma once

#include <QString>
#include <QVector>

#include "userdict.h"

class FileFolderCommon {
public:
    // Loads the rows from the backing storage.
    virtual void init() = 0;
    // The store's own list; it changes with the other operations, so callers
    // copy what they keep.
    virtual QVector<UserDict>* getUserDict() = 0;
    // Appends a row and returns the serial it was given.
    virtual int addUserDict(QString key, QString value, QString number) = 0;
    // Removes the first row with this serial, if any.
    virtual void deleteUserDict(QString serial) = 0;
    // Rewrites every row with this serial.
    virtual void updateUserDict(QString key, QString value, QString number, QString serial) = 0;
    // Writes every row to the backing storage.
    virtual void save() = 0;
    // Drops the rows and loads them again.
    virtual void refresh() = 0;

protected:
    // Stores are owned and destroyed by their concrete type, never through
    // this interface.
    ~FileFolderCommon() = default;
};
