// The installed category dictionaries as the settings file records them: the
// group [celldict_set] of inputmethod.ini, one key per dictionary,
//
//     <id>="<entry count>,<name>"
//
// (QSettings escapes characters beyond ASCII as \x<hex>). The dictionary
// files themselves lie in ~/.config/wenlora/celldcits/<id>.bin and are not
// looked at here: the group is the list.
//
// Rows: key = id, value = name, number = entry count; loaded in ascending
// order of the id as text ("10" before "9"). Used on the GUI thread only.
#pragma once

#include "appconfiguration.h"
#include "filefoldercommon.h"
#include "store_rows.h"

class CellFolder : public FileFolderCommon {
public:
    // Opens the settings file (writing the defaults of missing keys), makes
    // sure the dictionary folder exists and loads the group.
    CellFolder();

    void init() override;
    QVector<UserDict>* getUserDict() override { return &rows.list(); }
    int addUserDict(QString key, QString value, QString number) override;
    void deleteUserDict(QString serial) override;
    void updateUserDict(QString key, QString value, QString number, QString serial) override;
    // Rewrites the whole group from the rows and syncs the file.
    void save() override;
    // Re-reads the group from disk (other programs, a login or a restore may
    // have replaced the file meanwhile).
    void refresh() override;

    // ~/.config/wenlora/celldcits
    const QString& folderPath() const { return path; }

private:
    AppConfiguration config;
    StoreRows rows;
    QString path;
};
