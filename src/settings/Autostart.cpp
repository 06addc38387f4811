#include "settings/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileIo.h"
#include "platform/Logging.h"

namespace Autostart {

QString entryPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/Orvanta.desktop");
}

QString quoteExecArgument(const QString& path) {
    // Inside double quotes, ", `, $ and \ take a backslash; then, as the value is a string,
    // every backslash is doubled once more; a literal % is written %%.
    QString quoted;
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString escapeStringValue(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    // A leading space would be taken for the space around the "=".
    if (escaped.startsWith(QLatin1Char(' '))) escaped.replace(0, 1, QLatin1String("\\s"));
    return escaped;
}

QString execLine(const QString& programPath) {
    // Launchers look the command up as written, before they turn "%%" back into "%": a
    // program whose path holds a "%" is started through env, which they find.
    const QString quoted = quoteExecArgument(programPath);
    return programPath.contains(QLatin1Char('%')) ? QStringLiteral("env ") + quoted : quoted;
}

bool writeEntry(const QString& programPath, const QString& entryFile) {
    if (!QDir().mkpath(QFileInfo(entryFile).absolutePath())) return false;
    QString name = programPath;
    name.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // TryExec: once the program is gone (the package removed), the session skips the entry
    // instead of failing to start it at every login.
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Orvanta\n"
                             "Comment=Analogue clock of world time\n"
                             "TryExec=%1\n"
                             "Exec=%2\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(escapeStringValue(name), execLine(name));
    const QByteArray bytes = text.toUtf8();
    // An entry as it stands is left alone: the clock syncs it at every start, and a write
    // would flush the disk each time for nothing.
    QByteArray stands;
    if (FileIo::readRegularFile(entryFile, 2 * bytes.size() + 1, stands) == FileIo::ReadStatus::Ok && stands == bytes)
        return true;
    QString error;
    if (FileIo::writeAtomically(entryFile, bytes, &error)) return true;
    qCDebug(lcSettings) << "autostart entry not written, the old one is kept:" << entryFile << error;
    return false;
}

bool removeEntry(const QString& entryFile) {
    return !QFile::exists(entryFile) || QFile::remove(entryFile);
}

bool sync(bool on, const QString& programPath, const QString& entryFile) {
    return on ? writeEntry(programPath, entryFile) : removeEntry(entryFile);
}

}  // namespace Autostart
