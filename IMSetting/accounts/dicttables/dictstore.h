// What both dictionary stores share: the rows and the serials handed out to
// them, and every change ending in save(). A serial is never reused while the
// store lives; only refresh() (a reload) numbers the rows from 1 again.
// Subclasses load (init) and write (save) their own storage.
#pragma once

#include "filefoldercommon.h"

class DictStore : public FileFolderCommon {
public:
    QVector<UserDict>* getUserDict() override { return &rows; }
    int addUserDict(QString key, QString value, QString number) override;
    void deleteUserDict(QString serial) override;
    void updateUserDict(QString key, QString value, QString number, QString serial) override;
    void refresh() override;

protected:
    ~DictStore() = default;

    // For init(): numbering starts again at 1; then one appendRow per entry.
    void restartSerials() { counter = 0; }
    int appendRow(const QString& key, const QString& value, const QString& number);

    QVector<UserDict> rows;

private:
    int counter = 0;
};
