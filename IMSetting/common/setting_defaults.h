// The keys the Qt programs make sure inputmethod.ini holds, with the value
// each writes when the key is missing, in the order they are written. The
// module reads the same keys with its own defaults; numbers are written as
// text ("1") and switches as booleans ("true"/"false") so both sides read
// the same value.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

struct SettingDefault {
    QString key;  // group and name joined by '/', e.g. "common/input_mode"
    QVariant value;
};

const QVector<SettingDefault>& settingDefaults();
