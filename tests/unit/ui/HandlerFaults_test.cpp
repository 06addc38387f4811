#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "ui/Dialogs.h"
#include "ui/HandlerFaults.h"

// A fault is reported once in the standard box and the program goes on; one that comes
// again while that box is open (the box's own event loop runs the ticks) is not stacked in
// a second box; once the box is closed, the next fault shows again.
TEST(HandlerFaults, OneErrorBoxAtATime) {
    HandlerFaults faults;
    QStringList shown;
    const auto failingTick = [] () -> bool { throw std::runtime_error("frame unreadable"); };
    Dialogs::setMessageHook([&](const QString& title, const QString& text) {
        shown << title + ": " + text;
        // While the box is open the tick fails again, twice.
        EXPECT_FALSE(faults.run(failingTick));
        EXPECT_FALSE(faults.run([]() -> bool { throw 42; }));
    });
    EXPECT_FALSE(faults.run(failingTick));
    EXPECT_EQ(shown, QStringList{"Error: frame unreadable"});
    EXPECT_FALSE(faults.reporting());

    EXPECT_TRUE(faults.run([] { return true; }));
    EXPECT_FALSE(faults.run([]() -> bool { throw 42; }));
    EXPECT_EQ(shown, (QStringList{"Error: frame unreadable", "Error: Unknown error"}));
    Dialogs::setMessageHook({});
}
