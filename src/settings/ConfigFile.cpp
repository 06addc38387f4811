#include "settings/ConfigFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/IniFile.h"
#include "platform/Logging.h"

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

// Integer keys: decimal, or hexadecimal behind "0x"; anything else counts as missing.
int readFlag(const IniFile& ini, const QString& key, int def) {
    return ini.readInteger(kSection, key, def);
}

void applyRadio(int& checked, int button, bool on) {
    if (on)
        checked = button;
    else if (checked == button)
        checked = 0;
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
    for (int i = 1; i <= 16; ++i) ini.writeInteger(kSection, QStringLiteral("rb%1").arg(i), o.WorldTimeStart == i ? 1 : 0);
    ini.writeInteger(kSection, QStringLiteral("cdo"), o.DateOnly ? 1 : 0);
    ini.writeInteger(kSection, QStringLiteral("RadioButton1"), o.Units == Units::Metric ? 1 : 0);
    ini.writeInteger(kSection, QStringLiteral("RadioButton2"), o.Units == Units::BritishAmerican ? 1 : 0);
    ini.writeString(kSection, QStringLiteral("DTPicker1"), formatDateTime(o.Birthday, locale));
    ini.writeString(kSection, QStringLiteral("DTPicker2"), formatDateTime(o.LastPeriod, locale));
    ini.writeString(kSection, QStringLiteral("DTPicker3"), formatDateTime(o.PeriodBeforeLast, locale));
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
    for (int i = 1; i <= 16; ++i)
        applyRadio(o.WorldTimeStart, i, readFlag(ini, QStringLiteral("rb%1").arg(i), i == 2 ? 1 : 0) != 0);
    o.DateOnly = readFlag(ini, QStringLiteral("cdo"), 0) != 0;

    const bool metric = readFlag(ini, QStringLiteral("RadioButton1"), 0) != 0;
    if (metric) o.Units = Units::Metric;
    else if (o.Units == Units::Metric) o.Units = Units::None;
    const bool british = readFlag(ini, QStringLiteral("RadioButton2"), 0) != 0;
    if (british) o.Units = Units::BritishAmerican;
    else if (o.Units == Units::BritishAmerican) o.Units = Units::None;

    auto picker = [&](const char* key) {
        const QString text = ini.readString(kSection, QString::fromLatin1(key));
        return parseDateTime(text, locale).value_or(now);
    };
    o.Birthday = picker("DTPicker1");
    o.LastPeriod = picker("DTPicker2");
    o.PeriodBeforeLast = picker("DTPicker3");
}
}  // namespace ConfigFile
