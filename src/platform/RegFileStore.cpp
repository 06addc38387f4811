#include "platform/RegFileStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileIo.h"
#include "platform/Logging.h"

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

}  // namespace

RegFileStore::RegFileStore(QString path) : path_(path.isEmpty() ? defaultPath() : std::move(path)) {}

namespace {
// $HOME, else the user database's entry; never the root folder Qt falls back to.
QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (home.startsWith(QLatin1Char('/'))) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return QFile::decodeName(found->pw_dir);
    return QString();
}
}  // namespace

QString RegFileStore::defaultPath() {
    // A relative $XDG_CONFIG_HOME is to be ignored (it would name a folder under wherever
    // the clock was started).
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!base.startsWith(QLatin1Char('/'))) {
        const QString home = homeFolder();
        if (home.isEmpty()) return QString();
        base = home + QStringLiteral("/.config");
    }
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

namespace {
// One value line: "name"=data. False when it cannot be read.
bool parseValueLine(const QString& line, QString& name, MemoryRegistryStore::Value& v) {
    using Type = IRegistryStore::Type;
    const int pos = readQuoted(line, 0, name);
    if (pos < 0 || pos >= line.size() || line[pos] != QLatin1Char('=')) return false;
    const QString data = line.mid(pos + 1);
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
    return true;
}
}  // namespace

RegFileStore::ParseResult RegFileStore::parse(const QByteArray& raw, std::map<QString, Value>& values) {
    values.clear();
    // A line that is no UTF-8 (a store written in Latin-1 by hand) is read as Latin-1, so
    // "Café" stays "Café", and the file counts as damaged: its copy is kept.
    bool undecodable = false;
    QString text;
    text.reserve(raw.size());
    for (qsizetype start = 0; start <= raw.size();) {
        qsizetype end = raw.indexOf('\n', start);
        if (end < 0) end = raw.size();
        const QByteArrayView line(raw.constData() + start, end - start);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8(line);
        if (utf8.hasError()) {
            undecodable = true;
            decoded = QString::fromLatin1(line);
        }
        text += decoded;
        if (end < raw.size()) text += QLatin1Char('\n');
        start = end + 1;
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Long binary values may continue on the next line after a trailing backslash.
    text.replace(QStringLiteral("\\\n"), QString());
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines[0].trimmed() != QLatin1String(kHeader)) return ParseResult::NotAStore;

    // Each line stands on its own: a damaged one costs its own value only.
    bool inKey = false;
    bool dropped = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A damaged key line leaves us in the key we were in.
            if (!line.endsWith(QLatin1Char(']'))) {
                dropped = true;
                continue;
            }
            inKey = line.mid(1, line.size() - 2).compare(QLatin1String(kKeyPath), Qt::CaseInsensitive) == 0;
            continue;
        }
        QString name;
        Value v;
        // Values of other keys are not ours to keep: the file is kept aside for them.
        if (!parseValueLine(line, name, v) || !inKey) {
            dropped = true;
            continue;
        }
        values[name] = v;
    }
    return dropped || undecodable ? ParseResult::LinesDropped : ParseResult::Complete;
}

QString RegFileStore::freeBackupPath() const {
    const QString base =
        path_ + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = base;
    // lstat, not exists(): a dangling link kept aside earlier still takes its name.
    struct stat st {};
    for (int n = 2; ::lstat(QFile::encodeName(candidate).constData(), &st) == 0; ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

bool RegFileStore::moveAside() {
    if (!moveAsidePending_) return true;
    const QString target = freeBackupPath();
    // rename() moves a link itself, never the file it points to.
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) != 0) {
        qCDebug(lcSettings) << "could not move the unreadable store aside:" << path_ << std::strerror(errno);
        return false;
    }
    qCDebug(lcSettings) << "unreadable store moved aside to" << target;
    backupPath_ = target;
    moveAsidePending_ = false;
    return true;
}

bool RegFileStore::keepCopy() {
    if (pendingCopy_.isNull()) return true;
    const QString target = freeBackupPath();
    QString error;
    if (!FileIo::writeAtomically(target, pendingCopy_, &error)) {
        qCDebug(lcSettings) << "could not keep a copy of the damaged store:" << error;
        return false;
    }
    qCDebug(lcSettings) << "damaged store: lines that could not be read are kept in" << target;
    backupPath_ = target;
    pendingCopy_ = QByteArray();
    return true;
}

bool RegFileStore::open() {
    if (loaded_) return true;
    loaded_ = true;
    QByteArray raw;
    const FileIo::ReadStatus status = FileIo::readRegularFile(path_, kMaxFileBytes, raw);
    switch (status) {
        case FileIo::ReadStatus::Ok: break;
        case FileIo::ReadStatus::Missing: {
            // A link that leads nowhere would be saved through, making a file wherever it
            // points: it is moved aside like anything else that is no settings file.
            struct stat st {};
            if (::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
                qCDebug(lcSettings) << "store" << path_ << "is a link that leads nowhere - starting from defaults";
                moveAsidePending_ = true;
                moveAside();
            }
            return true;
        }
        case FileIo::ReadStatus::NoPermission:
            // Someone keeps it from us on purpose: neither read nor replaced.
            qCDebug(lcSettings) << "store" << path_ << "is not readable; it is left alone and not saved over";
            blocked_ = true;
            return true;
        case FileIo::ReadStatus::NotRegular:
        case FileIo::ReadStatus::TooLarge:
            qCDebug(lcSettings) << "store" << path_ << "is" << FileIo::describe(status) << "- starting from defaults";
            moveAsidePending_ = true;
            moveAside();
            return true;
        case FileIo::ReadStatus::Failed:
            // A file where the folder should be: there is no store to read, and the save
            // says that its folder cannot be made.
            if (const QFileInfo folder(QFileInfo(path_).absolutePath()); folder.exists() && !folder.isDir())
                return true;
            // A disk error may pass: the file is left where it is.
            qCDebug(lcSettings) << "store" << path_ << "could not be read; it is not saved over";
            blocked_ = true;
            return true;
    }
    std::map<QString, Value> parsed;
    switch (parse(raw, parsed)) {
        case ParseResult::Complete:
            values_ = std::move(parsed);
            break;
        case ParseResult::LinesDropped:
            values_ = std::move(parsed);
            pendingCopy_ = raw;
            keepCopy();
            break;
        case ParseResult::NotAStore:
            qCDebug(lcSettings) << "store" << path_ << "is not a settings file - starting from defaults";
            moveAsidePending_ = true;
            moveAside();
            break;
    }
    return true;
}

bool RegFileStore::close() {
    failure_.clear();
    if (!dirty_) return true;
    const auto fail = [this](const QString& why) {
        failure_ = why;
        return false;
    };
    if (!refusal_.isEmpty()) return fail(refusal_);
    if (path_.isEmpty()) return fail(QStringLiteral("There is no home folder to keep them in."));
    if (blocked_)
        return fail(QStringLiteral("The settings file %1 may not be read, so it is not replaced.").arg(path_));
    // What could not be kept aside at the start is tried again before anything is written.
    if (!moveAside())
        return fail(QStringLiteral("%1 is no settings file and cannot be moved out of the way.").arg(path_));
    if (!keepCopy())
        return fail(QStringLiteral("A copy of the damaged settings file %1 cannot be kept.").arg(path_));
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) {
        qCDebug(lcSettings) << "no folder for the store:" << info.absolutePath();
        return fail(QStringLiteral("The folder %1 cannot be made (is there a file of that name?).")
                        .arg(info.absolutePath()));
    }
    QString error;
    if (!FileIo::writeAtomically(path_, serialize(values_), &error)) {
        // The old file stays; dirty_ stays set, so the next save tries again.
        qCDebug(lcSettings) << "store not saved, the old file is kept:" << path_ << error;
        return fail(QStringLiteral("%1 could not be written (%2).").arg(path_, error));
    }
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
