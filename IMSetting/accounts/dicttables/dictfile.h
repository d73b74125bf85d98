// The custom phrases of the user: ~/.config/wenlora/usercustom.bin (format in
// custom_phrase_format.h), read by the input-method module whenever its
// modification time changes. The settings program is the file's only writer.
//
// Every line of the file becomes a row, valid or not, so nothing the user
// keeps there is dropped by opening the editor. Used on the GUI thread only.
#pragma once

#include "filefoldercommon.h"
#include "store_rows.h"

class DictFile : public FileFolderCommon {
public:
    // Loads the file of the current user.
    DictFile();

    void init() override;
    QVector<UserDict>* getUserDict() override { return &rows.list(); }
    int addUserDict(QString key, QString value, QString number) override;
    void deleteUserDict(QString serial) override;
    void updateUserDict(QString key, QString value, QString number, QString serial) override;
    // Replaces the file through a temporary file, so the module never reads
    // a half-written one; a failure keeps the old file and is logged.
    void save() override;
    void refresh() override;

    const QString& filePath() const { return path; }

private:
    StoreRows rows;
    QString path;
};
