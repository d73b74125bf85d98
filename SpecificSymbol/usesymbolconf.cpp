#include "usesymbolconf.h"

#include <QDebug>
#include <QSettings>

#include "wenlora_paths.h"

namespace {
const char kGroup[] = "usesymbol";
const char kKey[] = "symbols";
}  // namespace

UseSymbolConf* UseSymbolConf::instance() {
    static UseSymbolConf conf;
    return &conf;
}

UseSymbolConf::~UseSymbolConf() { delete settings; }

void UseSymbolConf::initalizeConf() {
    delete settings;
    settings = nullptr;
    const std::string folder = wenlora::paths::configDir();
    if (folder.empty()) {
        confPath.clear();
        qWarning() << "UseSymbolConf::initalizeConf | no home folder: recent symbols are not kept";
        return;
    }
    confPath = folder + "/usersymbol.bin";
    settings = new QSettings(QString::fromStdString(confPath), QSettings::IniFormat);
    settings->setIniCodec("UTF-8");
}

QString UseSymbolConf::loadUseSymbolsConf() {
    if (!settings) return QString();
    if (settings->status() == QSettings::FormatError) {
        qWarning().noquote() << "UseSymbolConf::loadUseSymbolsConf | unreadable file, starting empty:"
                             << settings->fileName();
        return QString();
    }
    settings->beginGroup(kGroup);
    const QString symbols = settings->value(kKey, QVariant()).toString();
    settings->endGroup();
    return symbols;
}

bool UseSymbolConf::saveUseSymbolsConf(const QString& symbols) {
    // An error sticks to the object: a fresh one tells whether this write
    // fails, once the file can be written again.
    if (settings && settings->status() == QSettings::AccessError) initalizeConf();
    if (!settings) return false;
    settings->beginGroup(kGroup);
    settings->setValue(kKey, symbols);
    settings->endGroup();
    settings->sync();
    // Only a failed write counts: a format error met while reading the old
    // file stays in status() but the file has now been written whole.
    if (settings->status() == QSettings::AccessError) {
        qWarning().noquote() << "UseSymbolConf::saveUseSymbolsConf | cannot write" << settings->fileName()
                             << "status" << settings->status();
        return false;
    }
    return true;
}
