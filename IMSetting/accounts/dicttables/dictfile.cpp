#include "dictfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "custom_phrase_format.h"
#include "user_files.h"
#include "utils/atomic_file.h"

DictFile::DictFile() : path(user_files::configFile("usercustom.bin")) { init(); }

void DictFile::init() {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    file.close();

    restartSerials();
    for (const custom_phrase_format::Line& line : custom_phrase_format::parse(bytes)) {
        appendRow(line.key, line.value, line.number);
    }
}

void DictFile::save() {
    if (path.isEmpty()) {
        qWarning() << "DictFile::save | the home folder is unknown, custom phrases not saved";
        return;
    }
    QVector<custom_phrase_format::Line> lines;
    lines.reserve(rows.size());
    for (const UserDict& row : rows) lines.append({row.key, row.number, row.value});
    const QByteArray bytes = custom_phrase_format::serialize(lines);

    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string error;
    if (sp::write_file_atomic(path.toStdString(), bytes.toStdString(), &error) != 0) {
        qWarning().noquote() << "DictFile::save | cannot write" << path << ":" << QString::fromStdString(error);
    }
}
