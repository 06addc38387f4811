/*
 * Turns calendar dates into day counts and back, and supplies the current time from the system or
 * from a value set by hand. civilDays() and civilFromDays() are inverses for real dates; the OLE
 * conversions, the validity test and the stepping of FixedClock all rest on that pair, with
 * 1970-01-01 as day 0.
 */
#include "platform/Clock.h"

#include <QDateTime>
#include <cmath>
#include <ctime>
#include <tuple>

namespace {
// Days from 0001-01-01 (proleptic Gregorian) to the date; the OLE epoch is 1899-12-30.
int64_t civilDays(int y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, from March: April gives (153 * 1 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
}
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing: the era's last day, 146096, becomes 145999 / 365 =
    // 399, not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
const int64_t kOleEpoch = civilDays(1899, 12, 30);
}  // namespace

// 29 December 1899 at 06:00 is day -1 and gives -1.25.
double LocalDateTime::toOleDate() const {
    const double days = static_cast<double>(civilDays(year, month, day) - kOleEpoch);
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before the epoch the OLE form keeps the time as a positive fraction after the sign.
    return days >= 0 ? days + fraction : days - fraction;
}

LocalDateTime LocalDateTime::fromOleDate(double value) {
    LocalDateTime t;
    // Out-of-range values give the default, 1899-12-30 at midnight, and never reach the integer
    // casts.
    if (!std::isfinite(value) || std::fabs(value) > 3e6) return t;
    double whole = std::trunc(value);
    double fraction = std::fabs(value - whole);
    int64_t secs = std::llround(fraction * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        whole += value >= 0 ? 1 : -1;
    }
    civilFromDays(static_cast<int64_t>(whole) + kOleEpoch, t.year, t.month, t.day);
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

LocalDateTime LocalDateTime::clamped() const {
    // The tuples hold references, so each is compared within the expression that made it.
    const auto key = [](const LocalDateTime& t) { return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second); };
    if (key(*this) < key(earliest())) return earliest();
    if (key(latest()) < key(*this)) return latest();
    return *this;
}

bool LocalDateTime::isValid() const {
    if (month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || year < 1 || year > 9999)
        return false;
    // A day the month lacks comes back changed: 31 April returns as 1 May.
    int y = 0, m = 0, d = 0;
    civilFromDays(civilDays(year, month, day), y, m, d);
    return y == year && m == month && d == day;
}

LocalDateTime SystemClock::now() const {
    // The C library's local time, as Qt's. Qt reads the time zone (a look at
    // /etc/localtime) at every call; a zone changed while the clock runs shows within a
    // minute here.
    const time_t seconds = ::time(nullptr);
    // Also true on the first call and when the system time was set back.
    if (seconds - zoneRead_ >= 60 || seconds < zoneRead_) {
        ::tzset();
        zoneRead_ = seconds;
    }
    tm local{};
    if (!::localtime_r(&seconds, &local)) {
        const QDateTime n = QDateTime::currentDateTime();
        return {n.date().year(), n.date().month(), n.date().day(), n.time().hour(), n.time().minute(), n.time().second()};
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void FixedClock::advanceSeconds(int64_t seconds) {
    int64_t total = civilDays(t_.year, t_.month, t_.day) * 86400 + t_.hour * 3600 +
                    t_.minute * 60 + t_.second + seconds;
    // Rounds down for negative totals too: -1 gives day -1 and 86399 seconds, 23:59:59.
    int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    int64_t rest = total - days * 86400;
    civilFromDays(days, t_.year, t_.month, t_.day);
    t_.hour = static_cast<int>(rest / 3600);
    t_.minute = static_cast<int>(rest / 60 % 60);
    t_.second = static_cast<int>(rest % 60);
}
