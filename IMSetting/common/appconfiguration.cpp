#include "appconfiguration.h"

#include <QDebug>
#include <QSettings>
#include <QStringList>

#include "setting_defaults.h"
#include "wenlora_paths.h"

namespace {

const char kCellDictGroup[] = "celldict_set";

QSettings* openSettings() {
    const QString path = AppConfiguration::settingsFilePath();
    // Without any home folder QSettings finds the user's folder itself.
    if (path.isEmpty())
        return new QSettings(QSettings::IniFormat, QSettings::UserScope, "wenlora", "inputmethod");
    return new QSettings(path, QSettings::IniFormat);
}

void logWrite(bool found, const QString& key, const QVariant& value) {
    if (found)
        qDebug().noquote() << "found key=" + key + " from ini, update new value=" + value.toString();
    else
        qDebug().noquote() << "not found key=" + key + " from ini, insert new value=" + value.toString();
}

}  // namespace

QString AppConfiguration::settingsFilePath() {
    return QString::fromStdString(wenlora::paths::settingsFile());
}

AppConfiguration::AppConfiguration(QObject* parent, const QVector<SettingDefault>& extraDefaults)
    : QObject(parent), settings_(openSettings()), extraDefaults_(extraDefaults) {
    fillCache();
    init();
    qDebug().noquote() << "AppConfiguration | settings file:" << settings_->fileName();
}

AppConfiguration::~AppConfiguration() {
    delete settings_;
    cache_.clear();
}

void AppConfiguration::fillCache() {
    for (const QString& key : settings_->allKeys()) cache_[key] = settings_->value(key);
}

int AppConfiguration::init() {
    // One save for all of them: each save syncs the file to disk, and a first
    // start lacks every key.
    SettingValues missing;
    const QVector<SettingDefault>* lists[] = {&settingDefaults(), &extraDefaults_};
    for (const QVector<SettingDefault>* list : lists)
        for (const SettingDefault& setting : *list)
            if (!settings_->contains(setting.key)) missing.append({setting.key, setting.value});
    if (missing.isEmpty()) return 0;
    const int rc = writeConfigurationByNodes(missing);
    if (rc != 0)
        for (const auto& setting : missing) cache_.insert(setting.first, setting.second);
    return rc;
}

int AppConfiguration::writeConfigurationByNode(const QString& key, QVariant value) {
    return writeConfigurationByNodes({{key, value}});
}

int AppConfiguration::writeConfigurationByNodes(const SettingValues& values) { return saveValues(values, true); }

int AppConfiguration::saveValues(const SettingValues& values, bool cached) {
    struct Previous {
        bool inFile;
        QVariant fileValue;
        bool inCache;
        QVariant cacheValue;
    };
    // A QSettings object keeps its first error for good, so a fresh one
    // tells whether this save worked; Qt shares one copy of the file between
    // all objects on it, so settings_ sees the new values at once.
    QSettings writer(settings_->fileName(), QSettings::IniFormat);
    QVector<Previous> previous;
    for (const auto& entry : values) {
        const bool found = writer.contains(entry.first);
        logWrite(found, entry.first, entry.second);
        previous.append({found, writer.value(entry.first), cache_.contains(entry.first), cache_.value(entry.first)});
        if (entry.second.isValid())
            writer.setValue(entry.first, entry.second);
        else
            writer.remove(entry.first);
        if (cached) cache_[entry.first] = entry.second;
    }
    writer.sync();
    if (writer.status() == QSettings::NoError) return 0;

    qWarning().noquote() << "AppConfiguration | cannot write" << writer.fileName() << "for"
                         << values.size() << "key(s), first" << values.value(0).first;
    // Qt would keep the unsaved values and write them with the next save
    // that works, over whatever the file holds by then. Qt cannot forget a
    // pending value, so the stored one is put back in its place.
    for (int i = 0; i < values.size(); ++i) {
        const QString& key = values[i].first;
        if (previous[i].inFile)
            writer.setValue(key, previous[i].fileValue);
        else
            writer.remove(key);
        if (!cached) continue;
        if (previous[i].inCache)
            cache_[key] = previous[i].cacheValue;
        else
            cache_.remove(key);
    }
    emit writeFailed(writer.fileName());
    return kWriteFailed;
}

void AppConfiguration::reload() {
    settings_->sync();
    cache_.clear();
    fillCache();
    init();
}

int AppConfiguration::setCellDicts(QMap<QString, QVariant>& dicts, bool clearFirst) {
    SettingValues values;
    if (clearFirst) {
        settings_->sync();
        settings_->beginGroup(kCellDictGroup);
        const QStringList listed = settings_->childKeys();
        settings_->endGroup();
        for (const QString& id : listed)
            if (!dicts.contains(id)) values.append({QString(kCellDictGroup) + "/" + id, QVariant()});
    }
    for (auto it = dicts.constBegin(); it != dicts.constEnd(); ++it)
        values.append({QString(kCellDictGroup) + "/" + it.key(), it.value()});
    return saveValues(values, false);
}

int AppConfiguration::removeCellDict(const QString& id) {
    return saveValues({{QString(kCellDictGroup) + "/" + id, QVariant()}}, false);
}
