#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Files {

QString findNoCase(const QString& folder, const QString& name) {
    const QString exact = folder + name;
    if (QFileInfo(exact).isFile()) return exact;
    const QDir dir(folder);
    if (!dir.exists()) return QString();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + entry;
    return QString();
}

bool existsNoCase(const QString& folder, const QString& name) {
    return !findNoCase(folder, name).isEmpty();
}

QString programFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

QString dataFolder() {
    const QString installed = QDir::cleanPath(programFolder() + QStringLiteral("../share/orvanta"));
    if (QFileInfo(installed).isDir()) return installed + QLatin1Char('/');
    return programFolder();
}

}  // namespace Files
