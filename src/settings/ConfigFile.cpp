#include "settings/ConfigFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "platform/IniFile.h"
#include "platform/Logging.h"
#include "settings/StoredValues.h"

namespace ConfigFile {
namespace {
const QString kSection = QStringLiteral("MainRB");

QString dateFormat(const QLocale& locale) {
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString timeFormat(const QLocale& locale) {
    QString f = locale.timeFormat(QLocale::LongFormat);
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}

// A row of the settings table given a file column that these files have no form for.
[[noreturn]] void noFileForm(const stored::Value& v) {
    throw std::logic_error("the settings row " + v.name.toStdString() + " has no form in .orv files");
}
}  // namespace

QString formatDateTime(const LocalDateTime& t, const QLocale& locale) {
    const QDate date(t.year, t.month, t.day);
    QString text = locale.toString(date, dateFormat(locale));
    if (t.hour != 0 || t.minute != 0 || t.second != 0)
        text += QLatin1Char(' ') + locale.toString(QTime(t.hour, t.minute, t.second), timeFormat(locale));
    return text;
}

std::optional<LocalDateTime> parseDateTime(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    const QDateTime withTime = locale.toDateTime(trimmed, dateFormat(locale) + QLatin1Char(' ') + timeFormat(locale));
    if (withTime.isValid()) {
        const QDate d = withTime.date();
        const QTime t = withTime.time();
        return LocalDateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}.clamped();
    }
    const QDate dateOnly = locale.toDate(trimmed, dateFormat(locale));
    if (dateOnly.isValid()) return LocalDateTime{dateOnly.year(), dateOnly.month(), dateOnly.day(), 0, 0, 0}.clamped();
    return std::nullopt;
}

bool save(const QString& path, const ClockOptions& o, const QLocale& locale, QString* why) {
    const auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    const QFileInfo info(path);
    // The file is replaced as a whole, so a file marked read-only must be refused here
    // (also for a user whose rights would let the replacement through).
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner)))
        return fail(QStringLiteral("the file is read-only"));
    IniFile ini(path);
    // The keys are written in place and the rest of the file kept, so a file that is there
    // but could not be read whole (not a regular file, far too large) is not replaced.
    if (ini.readStatus() != FileIo::ReadStatus::Ok && ini.readStatus() != FileIo::ReadStatus::Missing) {
        qCDebug(lcSettings) << "settings file" << path << "is" << FileIo::describe(ini.readStatus())
                            << "- not saved over";
        return fail(QStringLiteral("the file there is %1, so it is not replaced").arg(FileIo::describe(ini.readStatus())));
    }
    // The table's rows with a file column, in its order: the radio buttons and the check box
    // as 1 or 0, the dates as the locale's text.
    for (const stored::Value& v : stored::values()) {
        if (!v.file) continue;
        const QString key = v.fileKey();
        std::visit(stored::Overloaded{
                       [&](const stored::RadioButton& k) { ini.writeInteger(kSection, key, k.isChecked(o) ? 1 : 0); },
                       [&](const stored::Flag& k) { ini.writeInteger(kSection, key, o.*k.field ? 1 : 0); },
                       [&](const stored::Date& k) { ini.writeString(kSection, key, formatDateTime(o.*k.field, locale)); },
                       [&](const auto&) { noFileForm(v); },
                   },
                   v.kind);
    }
    QString error;
    if (ini.saveAs(path, &error)) return true;
    qCDebug(lcSettings) << "settings file not saved, the old one is kept:" << path << error;
    return fail(error);
}

void open(const QString& path, ClockOptions& o, const LocalDateTime& now, const QLocale& locale) {
    // A file that cannot be read (also one that is not a regular file or is far too large)
    // reads like a missing one: every key takes its default.
    const IniFile ini(path);
    if (ini.readStatus() != FileIo::ReadStatus::Ok)
        qCDebug(lcSettings) << "settings file" << path << "is" << FileIo::describe(ini.readStatus()) << "- defaults";
    // Integer keys: decimal, or hexadecimal behind "0x"; anything else takes the file's
    // default. A radio button set checks itself, one that is 0 clears only itself.
    for (const stored::Value& v : stored::values()) {
        if (!v.file) continue;
        const QString key = v.fileKey();
        const auto number = [&] { return ini.readInteger(kSection, key, v.file->fallback); };
        std::visit(stored::Overloaded{
                       [&](const stored::RadioButton& k) { k.apply(o, number() != 0); },
                       [&](const stored::Flag& k) { o.*k.field = number() != 0; },
                       [&](const stored::Date& k) {
                           o.*k.field = parseDateTime(ini.readString(kSection, key), locale).value_or(now);
                       },
                       [&](const auto&) { noFileForm(v); },
                   },
                   v.kind);
    }
}
}  // namespace ConfigFile
