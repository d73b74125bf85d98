// The Qt programs' view of the shared settings file inputmethod.ini: a
// QSettings object on the file plus a cache of every key's value.
//
// The file is wenlora::paths::settingsFile(), the one the module reads:
// "<XDG configuration folder>/wenlora/inputmethod.ini", the folder being
// $XDG_CONFIG_HOME when it is an absolute path, else "$HOME/.config".
//
// Writing goes through QSettings: every save syncs the file at once, which
// also takes in what other programs (the module, the other Qt programs)
// wrote meanwhile, so keys this object never touched are kept. Values
// outside printable ASCII are written escaped ("\x6210"); the module reads
// values as raw text, so every key the module acts on holds plain ASCII.
//
// A save that does not reach the file keeps nothing: the cache and Qt's
// memory of the file go back to what they held, so what owners show is what
// is stored, and the failure is both returned and signalled (writeFailed)
// for the owner to tell the user.
//
// Each owner keeps its own instance; the cache holds the file as read at
// construction (or the last reload) plus this instance's own writes. Used
// on the GUI thread only.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QPair>
#include <QVariant>
#include <QVector>

#include "setting_defaults.h"

class QSettings;

// Keys ("group/name") with the values to store, saved together.
using SettingValues = QVector<QPair<QString, QVariant>>;

class AppConfiguration : public QObject {
    Q_OBJECT

public:
    // What a save returns when the file could not be written.
    static constexpr int kWriteFailed = -3;

    // Opens the file, caches every key, writes the default of every missing
    // key (init, plus the owner's `extraDefaults`) and logs the file's name.
    explicit AppConfiguration(QObject* parent = nullptr, const QVector<SettingDefault>& extraDefaults = {});
    ~AppConfiguration() override;

    // Writes the defaults of every key of settingDefaults() (and the
    // owner's extra defaults) the file lacks, all in one save; keys present
    // keep their values, whatever they are. When the save fails the cache
    // still holds the defaults: they are what every reader assumes for a
    // missing key. 0 or kWriteFailed.
    int init();
    // Writes one key ("group/name") to the file and the cache and syncs.
    // 0 when the file took it; kWriteFailed when it could not be written
    // (the cache keeps the value stored before).
    int writeConfigurationByNode(const QString& key, QVariant value);
    // The same for several keys in one save: all of them or none.
    int writeConfigurationByNodes(const SettingValues& values);
    // Re-reads the whole file into the cache, then init().
    void reload();
    // Writes the installed category dictionaries (id → "count,name") into
    // the group celldict_set, emptying the group first when `clearFirst`;
    // the cache is not updated. 0, or kWriteFailed (nothing of it kept, and
    // writeFailed emitted) as for writeConfigurationByNodes.
    int setCellDicts(QMap<QString, QVariant>& dicts, bool clearFirst);
    // Removes one dictionary from the group; 0 or kWriteFailed likewise.
    int removeCellDict(const QString& id);

    // The key cache: full key → value (text as read from the file, or the
    // value as written through this instance). Owners read it; they write
    // only through writeConfigurationByNode and setCellDicts.
    QMap<QString, QVariant>& keyCache() { return cache_; }
    // The settings object itself, for the installed-dictionary store, which
    // works on the group celldict_set directly.
    QSettings* settings() const { return settings_; }

    // Where the file lies for the current environment.
    static QString settingsFilePath();

signals:
    // A save did not reach the file `fileName`; nothing of it was kept.
    void writeFailed(const QString& fileName);

private:
    void fillCache();
    // Saves the values (an invalid QVariant removes its key), all or none;
    // `cached`: also into the key cache.
    int saveValues(const SettingValues& values, bool cached);

    QSettings* settings_;
    QMap<QString, QVariant> cache_;
    QVector<SettingDefault> extraDefaults_;
};
