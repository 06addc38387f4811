/*
 * Takes each format from the system locale at call time and adjusts it: zone letters leave the
 * long time, and a two-digit year becomes four.
 */
#include "platform/LocaleFormats.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {
QString withoutZone(QString format) {
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}
}  // namespace

QString LocaleFormats::longTime(const LocalDateTime& t) {
    const QLocale locale = QLocale::system();
    return locale.toString(QTime(t.hour, t.minute, t.second),
                           withoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString LocaleFormats::shortDate(const LocalDateTime& t) {
    const QLocale locale = QLocale::system();
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy"; without the test, "yyyy" would double to eight letters.
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(QDate(t.year, t.month, t.day), format);
}

QChar LocaleFormats::thousandsSeparator() {
    const QString s = QLocale::system().groupSeparator();
    // Only one character is returned, so a longer separator is cut to its first.
    return s.isEmpty() ? QChar(',') : s.at(0);
}

QChar LocaleFormats::decimalMark() {
    const QString s = QLocale::system().decimalPoint();
    return s.isEmpty() ? QChar('.') : s.at(0);
}
