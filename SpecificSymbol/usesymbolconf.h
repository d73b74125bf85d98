// The recent-symbol store: the symbol pad's row of recently used symbols,
// kept between runs in "~/.config/wenlora/usersymbol.bin".
//
// The file is INI text (UTF-8) despite its extension: group "usesymbol",
// key "symbols", the symbols most recent first separated by one blank, at
// most 17, each once; an empty row is the empty value. QSettings writes it,
// so a value with a comma, semicolon or equals sign is quoted and a leading
// "@" doubled; reading undoes that.
//
// Only the symbol pad's GUI thread uses the store.
#pragma once

#include <QString>

class QSettings;

class UseSymbolConf {
public:
    static UseSymbolConf* instance();

    // Opens the file of the current home folder. Called by main() before the
    // window is built; calling it again reopens (for a changed home folder).
    // Without a known home folder the pad runs without a store.
    void initalizeConf();

    // The saved row; empty when there is no file, no key, no store, or the
    // file cannot be read as INI text (logged).
    QString loadUseSymbolsConf();
    // Replaces the saved row and writes the file at once. False (logged) when
    // there is no store or the file could not be written; the previous file
    // then stays as it was.
    bool saveUseSymbolsConf(const QString& symbols);

    const std::string& path() const { return confPath; }

    ~UseSymbolConf();

private:
    UseSymbolConf() = default;
    UseSymbolConf(const UseSymbolConf&) = delete;
    UseSymbolConf& operator=(const UseSymbolConf&) = delete;

    std::string confPath;
    QSettings* settings = nullptr;
};
