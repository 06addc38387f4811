// ".orv" files from anywhere: opening gives valid options, and saving them back over the
// same file and opening it again gives the same options.
#include <QLocale>
#include <cstdint>

#include "FuzzSupport.h"
#include "settings/ConfigFile.h"

namespace {
bool sameKeys(const ClockOptions& a, const ClockOptions& b) {
    return a.WorldTimeStart == b.WorldTimeStart && a.DateOnly == b.DateOnly && a.Units == b.Units &&
           a.Birthday == b.Birthday && a.LastPeriod == b.LastPeriod && a.PeriodBeforeLast == b.PeriodBeforeLast;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeScratch("f.orv", data, size);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const LocalDateTime now{2024, 2, 29, 13, 14, 15};
    ClockOptions first;
    ConfigFile::open(path, first, now, locale);
    if (first.WorldTimeStart < 0 || first.WorldTimeStart > 16) __builtin_trap();
    for (const LocalDateTime* d : {&first.Birthday, &first.LastPeriod, &first.PeriodBeforeLast})
        if (!d->isValid()) __builtin_trap();
    if (!ConfigFile::save(path, first, locale)) __builtin_trap();
    ClockOptions second;
    ConfigFile::open(path, second, LocalDateTime{1999, 1, 1, 0, 0, 0}, locale);
    if (!sameKeys(first, second)) __builtin_trap();
    return 0;
}
