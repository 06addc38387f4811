#pragma once
#include <QString>

#include "platform/Clock.h"

// The user's regional formats, shaped like the classic forms: a long time with hours,
// minutes and seconds and no zone; a short date with a four-digit year.
class LocaleFormats {
public:
    static QString longTime(const LocalDateTime& t);
    static QString shortDate(const LocalDateTime& t);
    static QChar thousandsSeparator();
    static QChar decimalMark();
};
