#include "cellfolder.h"

#include <QDebug>
#include <QDir>
#include <QMap>
#include <QSettings>
#include <QStringList>

#include <algorithm>

#include "user_files.h"

namespace {

const char* const kGroup = "celldict_set";

// The "count,name" text of a value; false for a value to leave out. QSettings
// reads an unquoted value with commas as a list.
bool valueText(const QVariant& value, QString& text) {
    if (value.userType() == QMetaType::QStringList) {
        const QStringList parts = value.toStringList();
        if (parts.size() != 2) return false;
        text = parts[0] + ',' + parts[1];
        return true;
    }
    text = value.userType() == QMetaType::QString ? value.toString() : QString();
    return true;
}

}  // namespace

CellFolder::CellFolder() : path(user_files::cellDictFolder()) { init(); }

void CellFolder::init() {
    if (path.isEmpty() || !QDir().mkpath(path)) {
        qDebug() << "create cell file folder failed";
        return;
    }
    QSettings* settings = config.settings();
    settings->sync();
    settings->beginGroup(kGroup);
    QStringList keys = settings->childKeys();
    std::sort(keys.begin(), keys.end());

    restartSerials();
    for (const QString& key : keys) {
        QString text;
        if (!valueText(settings->value(key), text)) continue;
        const int comma = text.indexOf(',');
        if (comma < 0) {
            appendRow(key, QString(), QString());
        } else {
            appendRow(key, text.mid(comma + 1), text.left(comma));
        }
    }
    settings->endGroup();
}

void CellFolder::save() {
    QMap<QString, QString> texts;
    for (const UserDict& row : rows) texts[row.key] = row.number + ',' + row.value;

    QSettings* settings = config.settings();
    settings->sync();  // picks up what other writers recorded since init()
    settings->beginGroup(kGroup);
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        settings->setValue(it.key(), it.value());
        qDebug().noquote() << "celldict_set key=" + it.key() + " from ini, insert new value=" + it.value();
    }
    settings->endGroup();
    settings->sync();
}

void CellFolder::deleteUserDict(QString serial) {
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].serial != serial) continue;
        // The row stays when the file still lists it: the rows are the list.
        if (config.removeCellDict(rows[i].key) == 0) rows.remove(i);
        return;
    }
}
