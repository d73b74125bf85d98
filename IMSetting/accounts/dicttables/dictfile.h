// The custom phrases of the user: ~/.config/wenlora/usercustom.bin (format in
// custom_phrase_format.h), read by the input-method module whenever its
// modification time changes. The settings program is the file's only writer.
//
// Every line of the file becomes a row, valid or not, so nothing the user
// keeps there is dropped by opening the editor. Used on the GUI thread only.
#pragma once

#include "dictstore.h"

class DictFile final : public DictStore {
public:
    // Loads the file of the current user.
    DictFile();

    // A missing or unreadable file leaves the rows and serials as they are.
    void init() override;
    // Replaces the file through a temporary file, so the module never reads
    // a half-written one; a failure keeps the old file and is logged.
    void save() override;

    const QString& filePath() const { return path; }

private:
    QString path;
};
