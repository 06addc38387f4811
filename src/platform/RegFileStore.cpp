#include "platform/RegFileStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <unistd.h>

namespace {
const char kHeader[] = "Windows Registry Editor Version 5.00";

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Reads a quoted text starting at `pos` (at the opening quote); returns the position after
// the closing quote, or -1.
int readQuoted(const QString& line, int pos, QString& out) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"')) return -1;
    out.clear();
    for (int i = pos + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= line.size()) return -1;
            out += line[++i];
        } else if (c == QLatin1Char('"')) {
            return i + 1;
        } else {
            out += c;
        }
    }
    return -1;
}

bool parseHexBytes(const QString& list, QByteArray& out) {
    out.clear();
    const QString trimmed = list.trimmed();
    if (trimmed.isEmpty()) return true;
    for (const QString& part : trimmed.split(QLatin1Char(','))) {
        bool ok = false;
        const QString p = part.trimmed();
        const uint v = p.toUInt(&ok, 16);
        if (!ok || p.size() > 2 || v > 0xFF) return false;
        out.append(static_cast<char>(v));
    }
    return true;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

RegFileStore::RegFileStore(QString path) : path_(path.isEmpty() ? defaultPath() : std::move(path)) {}

QString RegFileStore::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Quenlis/Orvanta.reg");
}

QByteArray RegFileStore::serialize(const std::map<QString, Value>& values) {
    QString text = QString::fromLatin1(kHeader) + QStringLiteral("\n\n[") + QString::fromLatin1(kKeyPath) +
                   QStringLiteral("]\n");
    for (const auto& [name, v] : values) {
        text += QLatin1Char('"') + escaped(name) + QStringLiteral("\"=");
        switch (v.type) {
            case Type::Dword:
                text += QStringLiteral("dword:%1").arg(static_cast<uint32_t>(v.integer), 8, 16, QLatin1Char('0'));
                break;
            case Type::String:
                if (v.text.contains(QLatin1Char('\n')) || v.text.contains(QLatin1Char('\r'))) {
                    // A line break cannot stand in a quoted value: write it as REG_SZ bytes.
                    QByteArray utf16;
                    for (QChar c : v.text + QChar(0)) {
                        utf16.append(static_cast<char>(c.unicode() & 0xFF));
                        utf16.append(static_cast<char>(c.unicode() >> 8));
                    }
                    QStringList bytes;
                    for (char c : utf16)
                        bytes << QStringLiteral("%1").arg(static_cast<uint8_t>(c), 2, 16, QLatin1Char('0'));
                    text += QStringLiteral("hex(1):") + bytes.join(QLatin1Char(','));
                } else {
                    text += QLatin1Char('"') + escaped(v.text) + QLatin1Char('"');
                }
                break;
            case Type::Binary: {
                text += QStringLiteral("hex:");
                QStringList bytes;
                for (char c : v.binary)
                    bytes << QStringLiteral("%1").arg(static_cast<uint8_t>(c), 2, 16, QLatin1Char('0'));
                text += bytes.join(QLatin1Char(','));
                break;
            }
            case Type::Missing:
                continue;
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool RegFileStore::parse(const QByteArray& raw, std::map<QString, Value>& values) {
    values.clear();
    QString text = QString::fromUtf8(raw);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Long binary values may continue on the next line after a trailing backslash.
    text.replace(QStringLiteral("\\\n"), QString());
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines[0].trimmed() != QLatin1String(kHeader)) return false;

    bool inKey = false;
    bool sawKey = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) return false;
            inKey = line.mid(1, line.size() - 2).compare(QLatin1String(kKeyPath), Qt::CaseInsensitive) == 0;
            sawKey = sawKey || inKey;
            continue;
        }
        QString name;
        int pos = readQuoted(line, 0, name);
        if (pos < 0 || pos >= line.size() || line[pos] != QLatin1Char('=')) return false;
        const QString data = line.mid(pos + 1);
        Value v;
        if (data.startsWith(QLatin1Char('"'))) {
            QString s;
            const int end = readQuoted(data, 0, s);
            if (end != data.size()) return false;
            v.type = Type::String;
            v.text = s;
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            bool ok = false;
            const QString hex = data.mid(6);
            const uint32_t u = hex.toUInt(&ok, 16);
            if (!ok || hex.size() != 8) return false;
            v.type = Type::Dword;
            v.integer = static_cast<int32_t>(u);
        } else if (data.startsWith(QLatin1String("hex(1):"), Qt::CaseInsensitive)) {
            QByteArray bytes;
            if (!parseHexBytes(data.mid(7), bytes) || bytes.size() % 2 != 0) return false;
            QString s;
            for (int k = 0; k + 1 < bytes.size(); k += 2)
                s += QChar(static_cast<char16_t>(static_cast<uint8_t>(bytes[k]) |
                                                 (static_cast<uint8_t>(bytes[k + 1]) << 8)));
            if (s.endsWith(QChar(0))) s.chop(1);
            v.type = Type::String;
            v.text = s;
        } else if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
            if (!parseHexBytes(data.mid(4), v.binary)) return false;
            v.type = Type::Binary;
        } else {
            return false;
        }
        if (inKey) values[name] = v;
    }
    return sawKey || values.empty();
}

bool RegFileStore::open() {
    if (loaded_) return true;
    loaded_ = true;
    QFile file(path_);
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) return true;
    const QByteArray raw = file.readAll();
    file.close();
    std::map<QString, Value> parsed;
    if (parse(raw, parsed)) {
        values_ = std::move(parsed);
        return true;
    }
    // Keep the unreadable file for the user and start from the defaults.
    backupPath_ = path_ + QStringLiteral(".bad-") +
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::remove(backupPath_);
    if (!QFile::copy(path_, backupPath_)) backupPath_.clear();
    values_.clear();
    return true;
}

bool RegFileStore::close() {
    if (!dirty_) return true;
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) return false;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray text = serialize(values_);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    // commit() flushes the temporary file to disk and renames it over the old one.
    if (!file.commit()) return false;
    syncFolder(info.absolutePath());
    dirty_ = false;
    return true;
}

bool RegFileStore::writeInteger(const QString& name, int32_t value) {
    dirty_ = true;
    return MemoryRegistryStore::writeInteger(name, value);
}
bool RegFileStore::writeString(const QString& name, const QString& value) {
    dirty_ = true;
    return MemoryRegistryStore::writeString(name, value);
}
bool RegFileStore::writeBinary(const QString& name, const QByteArray& value) {
    dirty_ = true;
    return MemoryRegistryStore::writeBinary(name, value);
}
