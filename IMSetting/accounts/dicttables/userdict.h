// One row of a dictionary table.
//
//            custom phrases            installed category dictionaries
//   key      abbreviation              dictionary id
//   value    phrase                    dictionary name
//   number   position (decimal text)   entry count (decimal text)
//   serial   the row's serial within its store while the program runs; never
//            written to any file
#pragma once

#include <QMetaType>
#include <QString>

struct UserDict {
    QString key;
    QString value;
    QString number;
    QString serial;
};

// Records travel by pointer between the download worker, the list and the
// browser, also across threads (queued signals).
Q_DECLARE_METATYPE(UserDict*)
