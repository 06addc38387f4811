#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <cstdlib>

#include "platform/Clock.h"

// The system clock reads the local time as Qt does, in whatever time zone the clock
// starts in (a zone east of UTC by a half hour, one with summer time, UTC itself).
TEST(SystemClock, ReadsTheLocalTimeOfItsTimeZone) {
    const QByteArray saved = qgetenv("TZ");
    const bool had = qEnvironmentVariableIsSet("TZ");
    for (const char* zone : {"UTC0", "IST-5:30", "EST5EDT,M3.2.0,M11.1.0"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        const SystemClock clock;
        // Read twice around Qt's reading: the same second both times, or try again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const LocalDateTime before = clock.now();
            const QDateTime qt = QDateTime::currentDateTime();
            const LocalDateTime after = clock.now();
            if (!(before == after)) continue;
            EXPECT_EQ(before.year, qt.date().year());
            EXPECT_EQ(before.month, qt.date().month());
            EXPECT_EQ(before.day, qt.date().day());
            EXPECT_EQ(before.hour, qt.time().hour());
            EXPECT_EQ(before.minute, qt.time().minute());
            EXPECT_EQ(before.second, qt.time().second());
            break;
        }
    }
    if (had)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
}
