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
#include "dictstore.h"

class CellFolder final : public DictStore {
public:
    // Opens the settings file (writing the defaults of missing keys), makes
    // sure the dictionary folder exists and loads the group.
    CellFolder();

    // Reads the group from disk (other programs, a login or a restore may
    // have replaced the file since).
    void init() override;
    // Writes the rows' keys into the group as the file holds it now and
    // syncs. Keys the rows do not hold are left alone: the browser records
    // dictionaries through its own accessor, possibly after these rows were
    // read, and a rewrite from the rows would drop them.
    void save() override;
    // Forgets the row's dictionary: removes its key from the group as the
    // file holds it now, and nothing else. When the file cannot be written
    // the row stays, as the file still lists it.
    void deleteUserDict(QString serial) override;

    // ~/.config/wenlora/celldcits
    const QString& folderPath() const { return path; }

private:
    AppConfiguration config;
    QString path;
};
