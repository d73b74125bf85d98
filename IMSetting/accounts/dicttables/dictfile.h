// The custom phrases of the user: ~/.config/wenlora/usercustom.bin (format in
// custom_phrase_format.h), read by the input-method module whenever its
// modification time changes. The settings program is the file's only writer.
//
// Every line of the file becomes a row, valid or not, so nothing the user
// keeps there is dropped by opening the editor. The rows are always what the
// file holds: a change that cannot be saved is taken back. Used on the GUI
// thread only.
#pragma once

#include "dictstore.h"

class DictFile final : public DictStore {
public:
    enum class SaveResult {
        Saved,
        Unreadable,  // the file exists but could not be read: never written over
        Unwritable,  // the write failed (a full disk, a read-only folder)
    };

    // Loads the file of the current user.
    DictFile();

    // A missing file leaves the rows and serials as they are. A file that
    // exists but cannot be read gives no rows, and no save replaces it
    // until a later load reads it.
    void init() override;
    // Replaces the file through a temporary file, so the module never reads
    // a half-written one. When that fails, or the file could not be read,
    // the file stays as it was and the rows go back to what it holds.
    void save() override;
    // How the last save went (Saved before any).
    SaveResult lastSave() const { return lastSave_; }

    const QString& filePath() const { return path; }

private:
    QString path;
    QVector<UserDict> stored;  // the rows as the file holds them
    bool unreadable = false;
    SaveResult lastSave_ = SaveResult::Saved;
};
