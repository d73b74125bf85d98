// The Qt programs' view of the shared settings file inputmethod.ini: a
// QSettings object on the file plus a cache of every key's value.
//
// The file is "<XDG configuration folder>/wenlora/inputmethod.ini", the
// folder being $XDG_CONFIG_HOME when it is an absolute path, else
// "$HOME/.config" (the module uses the latter: the two name the same file
// unless XDG_CONFIG_HOME points elsewhere).
//
// Writing goes through QSettings: every write syncs the file at once, which
// also takes in what other programs (the module, the other Qt programs)
// wrote meanwhile, so keys this object never touched are kept. Values
// outside printable ASCII are written escaped ("\x6210"); the module reads
// values as raw text, so every key the module acts on holds plain ASCII.
//
// Each owner keeps its own instance; the cache holds the file as read at
// construction (or the last reload) plus this instance's own writes. Used
// on the GUI thread only.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QSettings;

class AppConfiguration : public QObject {
    Q_OBJECT

public:
    // Opens the file, caches every key, writes the default of every missing
    // key (init) and logs the file's name.
    explicit AppConfiguration(QObject* parent = nullptr);
    ~AppConfiguration() override;

    // Writes the default of every key of settingDefaults() the file lacks;
    // keys present keep their values, whatever they are.
    void init();
    // Writes one key ("group/name") to the file and the cache and syncs.
    // 0 when the file took it; -3 when it could not be written (the value
    // stays in the cache and in QSettings' memory, as Qt keeps it).
    int writeConfigurationByNode(const QString& key, QVariant value);
    // Re-reads the whole file into the cache, then init().
    void reload();
    // Writes the installed category dictionaries (id → "count,name") into
    // the group celldict_set, emptying the group first when `clearFirst`;
    // the cache is not updated.
    void setCellDicts(QMap<QString, QVariant>& dicts, bool clearFirst);

    // The key cache: full key → value (text as read from the file, or the
    // value as written through this instance). Owners read it; they write
    // only through writeConfigurationByNode and setCellDicts.
    QMap<QString, QVariant>& keyCache() { return cache_; }
    // The settings object itself, for the installed-dictionary store, which
    // works on the group celldict_set directly.
    QSettings* settings() const { return settings_; }

    // Where the file lies for the current environment.
    static QString settingsFilePath();

private:
    void fillCache();

    QSettings* settings_;
    QMap<QString, QVariant> cache_;
};
