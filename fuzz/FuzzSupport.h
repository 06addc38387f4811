#pragma once
// Helpers for the targets whose parser reads a file by its path: each input is written to
// one scratch file in a private temporary folder, reused across runs.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline QString scratchPath(const char* name) {
    static QTemporaryDir dir;
    if (!dir.isValid()) abort();
    return dir.filePath(QString::fromLatin1(name));
}

inline QString writeScratch(const char* name, const uint8_t* data, size_t size) {
    const QString path = scratchPath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    f.close();
    return path;
}

}  // namespace fuzz
