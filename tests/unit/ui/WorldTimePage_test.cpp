/*
 * Drives an options page and its model against each other in both directions: edits of the model
 * must appear on the controls, and clicks, dates and keys on the controls must appear in the
 * model. The fixture owns one model with one page on it and counts the model's change signals,
 * which tells a single change from an echo. The two tables of edits run in order on that shared
 * state, each case starting from what the one before left. The typing test sets its date anew for
 * each case instead.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QRadioButton>
#include <functional>

#include "options/ClockModel.h"
#include "ui/WorldTimePage.h"
#include "PrintQString.h"

namespace {
// The Options tab alone on a model, found by the object names the language files use.
struct WorldTimePageTest : ::testing::Test {
    ClockModel model;
    // Built on the model above it, so it must stay below: members are constructed in this order
    // and destroyed in reverse, and the model outlives the page.
    WorldTimePage page{model};
    int modelChanges = 0;

    WorldTimePageTest() {
        QObject::connect(&model, &ClockModel::optionsChanged, [this] { ++modelChanges; });
    }
    // Looks a control up by class as well as by object name, so a control of the right name but
    // another type is reported as missing too.
    template <class T>
    T* child(const QString& name) {
        T* w = page.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QRadioButton* start(int n) { return child<QRadioButton>(QStringLiteral("rb%1").arg(n)); }
    QCheckBox* dateOnly() { return child<QCheckBox>("cdo"); }
    QRadioButton* metric() { return child<QRadioButton>("RadioButton1"); }
    QRadioButton* imperial() { return child<QRadioButton>("RadioButton2"); }
    QDateTimeEdit* picker(int n) { return child<QDateTimeEdit>(QStringLiteral("DateTimePicker%1").arg(n)); }
    // The word beside a unit button is greyed by hand with the choice: Label144 is enabled with
    // metric units, Label147 with British / American.
    bool wordEnabled(const char* name) { return child<QLabel>(name)->isEnabled(); }
};

// QDateTime compares points in time, so the expected values are built in UTC, where no daylight
// saving change skips or repeats an hour.
QDateTime utc(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC); }
QDateTime toPickerTime(const LocalDateTime& t) { return utc(t.year, t.month, t.day, t.hour, t.minute, t.second); }
}  // namespace

TEST_F(WorldTimePageTest, IsTheOptionsTab) { EXPECT_EQ(page.objectName(), "TabSheet1"); }

// A change of the model made elsewhere (a load, another view) shows on every control at
// once, and showing it sends nothing back to the model.
TEST_F(WorldTimePageTest, FollowsAChangeOfTheModelMadeElsewhere) {
    // The order matters: start 0 comes after 7 so that there is a checked button to clear, and the
    // units go from British / American through none to metric, a new value each time.
    const struct {
        const char* what;
        std::function<void(ClockOptions&)> edit;
        std::function<bool()> shown;
    } cases[] = {
        {"a start of world's time", [](ClockOptions& o) { o.WorldTimeStart = 7; },
         [&] { return start(7)->isChecked() && !start(2)->isChecked(); }},
        {"no start at all", [](ClockOptions& o) { o.WorldTimeStart = 0; },
         [&] {
             // Zero selects no button, so none of rb1 to rb16 may stay checked, rb7 of the case
             // before included.
             for (int i = 1; i <= 16; ++i)
                 if (start(i)->isChecked()) return false;
             return true;
         }},
        {"Use Date only", [](ClockOptions& o) { o.DateOnly = !o.DateOnly; },
         [&] { return dateOnly()->isChecked() == model.options().DateOnly; }},
        {"British / American units", [](ClockOptions& o) { o.Units = Units::BritishAmerican; },
         [&] { return imperial()->isChecked() && !metric()->isChecked() && wordEnabled("Label147") && !wordEnabled("Label144"); }},
        {"no units", [](ClockOptions& o) { o.Units = Units::None; },
         [&] { return !imperial()->isChecked() && !metric()->isChecked(); }},
        {"metric units", [](ClockOptions& o) { o.Units = Units::Metric; },
         [&] { return metric()->isChecked() && wordEnabled("Label144") && !wordEnabled("Label147"); }},
        {"the birthday", [](ClockOptions& o) { o.Birthday = {1975, 3, 14, 14, 30, 0}; },
         [&] { return picker(1)->dateTime() == utc(1975, 3, 14, 14, 30, 0); }},
        {"the last period", [](ClockOptions& o) { o.LastPeriod = {2007, 1, 29, 6, 0, 0}; },
         [&] { return picker(2)->dateTime() == utc(2007, 1, 29, 6, 0, 0); }},
        {"the period before", [](ClockOptions& o) { o.PeriodBeforeLast = {2007, 1, 1, 18, 0, 0}; },
         [&] { return picker(3)->dateTime() == utc(2007, 1, 1, 18, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = modelChanges;
        model.edit(c.edit);
        EXPECT_TRUE(c.shown());
        // The edit itself accounts for the one signal. A control that reported its new state back
        // as a user's change would make it two.
        EXPECT_EQ(modelChanges, before + 1) << "showing the model's options changed it again";
    }
    // A page made on a model that has options shows them from the start.
    WorldTimePage late(model);
    // These are the values the table ended on: start 0 leaves rb1 clear, the period before is 1
    // January 2007 at 18:00, and the units are metric.
    EXPECT_TRUE(late.findChild<QRadioButton*>("rb1") && !late.findChild<QRadioButton*>("rb1")->isChecked());
    EXPECT_EQ(late.findChild<QDateTimeEdit*>("DateTimePicker3")->dateTime(), utc(2007, 1, 1, 18, 0, 0));
    EXPECT_TRUE(late.findChild<QRadioButton*>("RadioButton1")->isChecked());
}

// A user's change goes to the model at once, one change per edit.
TEST_F(WorldTimePageTest, AUsersEditReachesTheModelAtOnce) {
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<bool(const ClockOptions&)> stored;
    } cases[] = {
        {"a start button", [&] { start(5)->click(); }, [](const ClockOptions& o) { return o.WorldTimeStart == 5; }},
        {"another start button", [&] { start(16)->click(); }, [](const ClockOptions& o) { return o.WorldTimeStart == 16; }},
        {"Use Date only", [&] { dateOnly()->click(); }, [&](const ClockOptions& o) { return o.DateOnly == dateOnly()->isChecked(); }},
        {"British / American", [&] { imperial()->click(); }, [](const ClockOptions& o) { return o.Units == Units::BritishAmerican; }},
        {"Metric", [&] { metric()->click(); }, [](const ClockOptions& o) { return o.Units == Units::Metric; }},
        {"the birthday field", [&] { picker(1)->setDateTime(utc(1980, 2, 29, 23, 0, 1)); },
         [](const ClockOptions& o) { return o.Birthday == LocalDateTime{1980, 2, 29, 23, 0, 1}; }},
        {"the last period field", [&] { picker(2)->setDateTime(utc(2001, 9, 9, 1, 46, 40)); },
         [](const ClockOptions& o) { return o.LastPeriod == LocalDateTime{2001, 9, 9, 1, 46, 40}; }},
        {"the period before field", [&] { picker(3)->setDateTime(utc(2001, 8, 9, 0, 0, 0)); },
         [](const ClockOptions& o) { return o.PeriodBeforeLast == LocalDateTime{2001, 8, 9, 0, 0, 0}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, not a reference, since it is compared with the options after the edit.
        const ClockOptions before = model.options();
        const int changes = modelChanges;
        c.act();
        EXPECT_TRUE(c.stored(model.options()));
        // Without this, a case whose value was already in the model would pass even if its control
        // did nothing.
        EXPECT_NE(model.options(), before);
        // Clicking rb16 also has to clear rb5, and a new date can alter several sections, yet each
        // edit may reach the model only once.
        EXPECT_EQ(modelChanges, changes + 1);
    }
}

// Two views of one model: what the user does on one shows on the other.
TEST_F(WorldTimePageTest, TwoPagesOnOneModelStayInStep) {
    WorldTimePage other(model);
    other.findChild<QRadioButton*>("rb9")->click();
    other.findChild<QRadioButton*>("RadioButton2")->click();
    EXPECT_TRUE(start(9)->isChecked());
    EXPECT_TRUE(imperial()->isChecked());
    // Now the other direction: the second page must check rb3 and also drop the rb9 that was
    // clicked on it.
    start(3)->click();
    EXPECT_TRUE(other.findChild<QRadioButton*>("rb3")->isChecked());
    EXPECT_FALSE(other.findChild<QRadioButton*>("rb9")->isChecked());
    EXPECT_EQ(model.options().WorldTimeStart, 3);
}

// Typing into a date field the user has clicked changes the section under the click: "0" "1"
// on the day digits makes the day 01, as the field's own arrows would.
TEST_F(WorldTimePageTest, TypingAfterAClickChangesTheClickedSection) {
    // The click below is aimed by pixel, so the field needs its real size and a window on the
    // screen first.
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const struct {
        // Counted from 0, the day is at 0 and 1, the month at 3 and 4, the year at 6 to 9, the
        // hour at 11 and 12 and the minute at 14 and 15. Place 4 is thus between the two month
        // digits.
        int character;  // a place inside the section in "dd.MM.yyyy HH:mm:ss"
        const char* typed;
        QDateTime result;
    } cases[] = {
        {1, "01", utc(2007, 1, 1, 18, 0, 0)},
        {4, "03", utc(2007, 3, 16, 18, 0, 0)},
        {8, "1999", utc(1999, 1, 16, 18, 0, 0)},
        {12, "07", utc(2007, 1, 16, 7, 0, 0)},
        {15, "45", utc(2007, 1, 16, 18, 45, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starting again from 16 January 2007, 18:00:00 means that each result differs from it in
        // the typed section alone.
        model.edit([](ClockOptions& o) { o.PeriodBeforeLast = {2007, 1, 16, 18, 0, 0}; });
        QDateTimeEdit* field = picker(3);
        auto* line = field->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        // The click lands between two characters of the section, where a user's would.
        const int y = line->height() / 2;
        // Walks right one pixel at a time until Qt maps the point to the wanted place, so that the
        // test depends on no font, margin or style.
        int x = 0;
        while (x < line->width() && line->cursorPositionAt(QPoint(x, y)) < c.character) ++x;
        // The walk also ends at the right edge if the place is never reached, and a click there
        // would prove nothing.
        ASSERT_LT(x, line->width());
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x + 1, y));
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->dateTime(), c.result) << field->text().toStdString();
        // The field showing the right date is not enough: the typed digits must have reached the
        // model as well.
        EXPECT_EQ(toPickerTime(model.options().PeriodBeforeLast), c.result);
    }
}
