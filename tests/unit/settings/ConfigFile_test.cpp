/*
 * Checks how clock options are written to and read back from the [MainRB] section of a settings
 * file. Each test works in a temporary folder of its own: it saves options or writes a text by
 * hand, then looks at the result through IniFile, as raw bytes or by opening it into a
 * ClockOptions. Opening is given the current time and the locale as arguments, so a date that
 * falls back to "now" can be compared exactly. The later tests turn to saves that must fail and
 * leave what is at the path.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/IniFile.h"
#include "settings/ConfigFile.h"

namespace {
const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kDE(QLocale::German, QLocale::Germany);
// Differs from every date the tests store, so a date that fell back to the current time cannot
// pass for one read from a file.
const LocalDateTime kNow{2026, 12, 15, 11, 22, 33};

}  // namespace

TEST(ConfigFile, SavesTheKeysInOrderAndKeepsOtherSections) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/mine.orv";
    // The file already has rb1=1, which must turn to 0 because the options choose 7, and a key in
    // [MainRB] that saving does not know and must keep.
    ASSERT_TRUE(writeFile(path, "[Notes]\nkeep=this\n\n[MainRB]\nrb1=1\nextra=stays\n"));
    ClockOptions o;
    o.WorldTimeStart = 7;
    o.DateOnly = false;
    o.Units = Units::Metric;
    o.Birthday = {1975, 3, 14, 8, 30, 0};
    o.LastPeriod = {2026, 12, 1, 0, 0, 0};  // midnight: the date alone
    ASSERT_TRUE(ConfigFile::save(path, o, kUS));

    const IniFile ini(path);
    // One number is spread over sixteen keys as a radio group: 7 gives rb7=1 and 0 for the other
    // fifteen.
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(ini.readString("MainRB", QString("rb%1").arg(i)), i == 7 ? "1" : "0") << i;
    EXPECT_EQ(ini.readString("MainRB", "cdo"), "0");
    EXPECT_EQ(ini.readString("MainRB", "RadioButton1"), "1");
    EXPECT_EQ(ini.readString("MainRB", "RadioButton2"), "0");
    EXPECT_EQ(ini.readString("MainRB", "DTPicker1"), "3/14/1975 8:30:00 AM");
    EXPECT_EQ(ini.readString("MainRB", "DTPicker2"), "12/1/2026");
    EXPECT_EQ(ini.readString("Notes", "keep"), "this");
    EXPECT_EQ(ini.readString("MainRB", "extra"), "stays");
    // Looking keys up by name says nothing about their order, so the order is checked by positions
    // in the raw text.
    const QString text = QString::fromUtf8(readFile(path));
    EXPECT_LT(text.indexOf("rb16="), text.indexOf("cdo="));
    EXPECT_LT(text.indexOf("RadioButton2="), text.indexOf("DTPicker1="));
}

// A new file holds the information window's choices and nothing else of the settings, in
// the file's order; opening it brings back exactly those and leaves every other option.
TEST(ConfigFile, ANewFileCarriesOnlyItsOwnKeysAndRoundTrips) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/new.orv";
    ClockOptions o;
    o.WorldTimeStart = 14;
    o.DateOnly = true;
    o.Units = Units::BritishAmerican;
    o.Birthday = {1975, 3, 14, 8, 30, 0};
    o.LastPeriod = {2026, 12, 1, 0, 0, 0};
    o.PeriodBeforeLast = {2026, 11, 3, 23, 59, 59};
    ASSERT_TRUE(ConfigFile::save(path, o, kUS));

    const IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList{"MainRB"});
    QStringList keys;
    for (int i = 1; i <= 16; ++i) keys << QString("rb%1").arg(i);
    keys << "cdo" << "RadioButton1" << "RadioButton2" << "DTPicker1" << "DTPicker2" << "DTPicker3";
    EXPECT_EQ(ini.keys("MainRB"), keys);

    ClockOptions back;
    back.Zoom = 4;
    back.Labels = false;
    back.LanguageName = "Deutsch";
    // Copied before opening, then given just the six saved fields: comparing the whole objects
    // also shows that open left Zoom at 4 and the other options alone.
    ClockOptions expected = back;
    ConfigFile::open(path, back, kNow, kUS);
    expected.WorldTimeStart = o.WorldTimeStart;
    expected.DateOnly = o.DateOnly;
    expected.Units = o.Units;
    expected.Birthday = o.Birthday;
    expected.LastPeriod = o.LastPeriod;
    expected.PeriodBeforeLast = o.PeriodBeforeLast;
    EXPECT_EQ(back, expected);
}

TEST(ConfigFile, OpeningAppliesDefaultsAndGroupRules) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray text;
        int start;
        Units units;
        bool dateOnly;
    };
    // A missing rb2 counts as chosen, so the empty file gives 2, but an rb5 that is set wins over
    // it and gives 5. With all sixteen written as 0 nothing is chosen and the result is 0. The
    // last case shows that names match in any letter case, 0x1 counts as 1 and "yes" does not
    // switch cdo on.
    const Case cases[] = {
        {"rb2 missing, rb5 set", "[MainRB]\nrb5=1\nRadioButton2=1\ncdo=1\n", 5, Units::BritishAmerican, true},
        {"every rb 0", "[MainRB]\nrb1=0\nrb2=0\nrb3=0\nrb4=0\nrb5=0\nrb6=0\nrb7=0\nrb8=0\nrb9=0\n"
                       "rb10=0\nrb11=0\nrb12=0\nrb13=0\nrb14=0\nrb15=0\nrb16=0\n", 0, Units::None, false},
        {"empty file", "", 2, Units::None, false},
        {"hex and junk", "[mainrb]\nRB9 = 0x1\ncdo=yes\nRadioButton1=0x01\n", 9, Units::Metric, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.path() + "/case.orv";
        ASSERT_TRUE(writeFile(path, c.text));
        ClockOptions o;
        // Values no default gives: where the file has no such key, they must be gone after
        // opening, not kept from before.
        o.Units = Units::Metric;
        o.Birthday = {1990, 1, 1, 0, 0, 0};
        ConfigFile::open(path, o, kNow, kUS);
        EXPECT_EQ(o.WorldTimeStart, c.start) << c.what;
        EXPECT_EQ(o.Units, c.units) << c.what;
        EXPECT_EQ(o.DateOnly, c.dateOnly) << c.what;
        EXPECT_EQ(o.Birthday, kNow) << c.what;
    }
    // A path with no file behaves like the empty file: 2 and the current time.
    ClockOptions missing;
    ConfigFile::open(dir.path() + "/none.orv", missing, kNow, kUS);
    EXPECT_EQ(missing.WorldTimeStart, 2);
    EXPECT_EQ(missing.LastPeriod, kNow);
}

TEST(ConfigFile, DatesFollowTheLocale) {
    const LocalDateTime t{1975, 3, 14, 8, 30, 0};
    EXPECT_EQ(ConfigFile::formatDateTime(t, kDE), "14.03.1975 08:30:00");
    EXPECT_EQ(ConfigFile::parseDateTime("3/14/1975 8:30:00 AM", kUS), t);
    EXPECT_EQ(ConfigFile::parseDateTime("12/1/2026", kUS), (LocalDateTime{2026, 12, 1, 0, 0, 0}));
    // A German text does not parse on a US reader: the picker takes the current time.
    EXPECT_EQ(ConfigFile::parseDateTime("14.03.1975 08:30:00", kUS), std::nullopt);
    QTemporaryDir dir;
    const QString path = dir.path() + "/de.orv";
    // Each date falls back by itself: the German first one becomes kNow, while the second is still
    // read, 8:30 PM as 20:30.
    ASSERT_TRUE(writeFile(path, "[MainRB]\nDTPicker1=14.03.1975 08:30:00\nDTPicker2=3/14/1975 8:30:00 PM\n"));
    ClockOptions o;
    ConfigFile::open(path, o, kNow, kUS);
    EXPECT_EQ(o.Birthday, kNow);
    EXPECT_EQ(o.LastPeriod, (LocalDateTime{1975, 3, 14, 20, 30, 0}));
}

TEST(ConfigFile, ReadOnlyFileIsLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ro.orv";
    ASSERT_TRUE(writeFile(path, "[MainRB]\nrb1=1\n"));
    // The folder stays writable, so a new file could still be renamed over this one; save has to
    // refuse because of the file's own permissions.
    QFile::setPermissions(path, QFile::ReadOwner);
    ClockOptions o;
    EXPECT_FALSE(ConfigFile::save(path, o, kUS));
    EXPECT_EQ(QString::fromUtf8(readFile(path)), "[MainRB]\nrb1=1\n");
}

// A file that is there but cannot be read whole is neither read (every key takes its default,
// at once) nor saved over; a full disk leaves the old file as it was.
TEST(ConfigFile, FilesThatAreNoSettingsFilesOrAFullDiskLoseNothing) {
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    // Opening a FIFO to read normally waits for a writer, /dev/zero never ends, and the sparse
    // file claims 600 MB while taking hardly any disk space.
    ASSERT_EQ(mkfifo(QFile::encodeName(d + "fifo.orv").constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", d + "zero.orv"));
    ASSERT_TRUE(makeSparseFile(d + "huge.orv", 600LL * 1024 * 1024));
    for (const char* name : {"fifo.orv", "zero.orv", "huge.orv"}) {
        const QFileInfo before(d + name);
        ClockOptions o;
        o.WorldTimeStart = 7;
        QElapsedTimer clock;
        clock.start();
        ConfigFile::open(d + name, o, kNow, kUS);
        EXPECT_EQ(o.WorldTimeStart, 2) << name;
        EXPECT_EQ(o.Birthday, kNow) << name;
        EXPECT_FALSE(ConfigFile::save(d + name, o, kUS)) << name;
        EXPECT_LT(clock.elapsed(), 5000) << name;
        const QFileInfo after(d + name);
        EXPECT_EQ(after.size(), before.size()) << name;
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << name;
    }

    const QByteArray old = "[Notes]\nkeep=this\n[MainRB]\nrb1=1\n";
    ASSERT_TRUE(writeFile(d + "mine.orv", old));
    {
        // 16 is less than the 33 bytes of the old text, so the new one cannot fit. The block ends
        // the limit's life before the checks below.
        const FileSizeLimit fullDisk(16);
        EXPECT_FALSE(ConfigFile::save(d + "mine.orv", ClockOptions{}, kUS));
    }
    EXPECT_EQ(readFile(d + "mine.orv"), old);
    // Hidden names are listed too, so a partly written temporary file left beside the old one
    // would show.
    EXPECT_EQ(QDir(d).entryList({"mine*", ".mine*"}, QDir::Files | QDir::Hidden), QStringList{"mine.orv"});
}
