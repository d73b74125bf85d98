#include "appconfiguration.h"

#include <QDebug>
#include <QSettings>

#include "setting_defaults.h"
#include "wenlora_paths.h"

namespace {

constexpr int kWriteFailed = -3;

QString configFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (xdg.startsWith('/')) return xdg;
    const std::string home = wenlora::paths::homeDir();
    return home.empty() ? QString() : QString::fromStdString(home) + "/.config";
}

QSettings* openSettings() {
    const QString path = AppConfiguration::settingsFilePath();
    // Without any home folder QSettings finds the user's folder itself.
    if (path.isEmpty())
        return new QSettings(QSettings::IniFormat, QSettings::UserScope, "wenlora", "inputmethod");
    return new QSettings(path, QSettings::IniFormat);
}

}  // namespace

QString AppConfiguration::settingsFilePath() {
    const QString folder = configFolder();
    return folder.isEmpty() ? QString() : folder + "/wenlora/inputmethod.ini";
}

AppConfiguration::AppConfiguration(QObject* parent) : QObject(parent), settings_(openSettings()) {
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

void AppConfiguration::init() {
    for (const SettingDefault& setting : settingDefaults())
        if (!settings_->contains(setting.key)) writeConfigurationByNode(setting.key, setting.value);
}

int AppConfiguration::writeConfigurationByNode(const QString& key, QVariant value) {
    if (settings_->contains(key))
        qDebug().noquote() << "found key=" + key + " from ini, update new value=" + value.toString();
    else
        qDebug().noquote() << "not found key=" + key + " from ini, insert new value=" + value.toString();
    settings_->setValue(key, value);
    cache_[key] = value;
    settings_->sync();
    if (settings_->status() == QSettings::AccessError) {
        qWarning().noquote() << "AppConfiguration::writeConfigurationByNode | cannot write"
                             << settings_->fileName() << "for key" << key;
        return kWriteFailed;
    }
    return 0;
}

void AppConfiguration::reload() {
    settings_->sync();
    cache_.clear();
    fillCache();
    init();
}

void AppConfiguration::setCellDicts(QMap<QString, QVariant>& dicts, bool clearFirst) {
    settings_->beginGroup("celldict_set");
    if (clearFirst) settings_->remove("");
    for (auto it = dicts.constBegin(); it != dicts.constEnd(); ++it) {
        settings_->setValue(it.key(), it.value());
        qDebug().noquote() << "celldict_set key=" + it.key() +
                                  " from ini, insert new value=" + it.value().toString();
    }
    settings_->endGroup();
    settings_->sync();
}
