/*
 * Checks the way of the settings between a registry-like store and the clock's options, and the
 * desktop entry that starts the clock with the session. loadStoredSettings turns a store into
 * StoredSettings, replacing each missing or bad value by itself; applyStoredOptions then carries
 * the result into a ClockOptions, and saveStoredSettings goes the other way. These tests use a
 * store in memory and a fixed time, so fallback dates can be compared exactly. The Autostart tests
 * work on real files in a temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

#include "platform/RegistryStore.h"
#include "settings/Autostart.h"
#include "settings/SettingsStore.h"

namespace {
const LocalDateTime kNow{2026, 12, 15, 11, 22, 33};

// Reads the eight bytes of a stored date as a double, lowest byte first: byte 0 gives bits 0 to 7,
// byte 7 bits 56 to 63. Shifting makes this independent of the machine's byte order, and the cast
// to uint8_t keeps a byte such as 0xff from spreading its sign over the higher bits. The caller
// must pass at least eight bytes.
double oleDouble(const QByteArray& bytes) {
    double d = 0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(uint8_t(bytes[i])) << (8 * i);
    std::memcpy(&d, &bits, 8);
    return d;
}

// What is passed as current matters where the store does not decide a value: a world time start
// that belongs to no button is kept from it.
StoredSettings load(MemoryRegistryStore& store, const ClockOptions& current = {}) {
    return loadStoredSettings(store, current, kNow);
}
}  // namespace

TEST(SettingsStore, AnEmptyStoreGivesTheDocumentedDefaults) {
    MemoryRegistryStore store;
    const StoredSettings s = load(store);
    const ClockOptions& o = s.options;
    EXPECT_EQ(s.transparencyLevel, 0);
    EXPECT_EQ(s.skin, QString());
    EXPECT_EQ(o.Zoom, 2);
    EXPECT_EQ(o.Clocks, ClockCycle::Hours12);
    EXPECT_EQ(o.Marks, MarkStyle::SkinNative);
    EXPECT_EQ(o.Sounds, ChimeInterval::Disabled);
    EXPECT_EQ(o.Arrows, ArrowColor::Colored);
    EXPECT_TRUE(o.Labels);
    EXPECT_FALSE(o.ReverseDirection);
    EXPECT_TRUE(o.InformationSettings);
    EXPECT_EQ(o.MousePhobiaClicks, 1);
    EXPECT_EQ(o.WorldTimeStart, 16);  // every missing button counts as checked: the last wins
    // Both unit buttons are missing too and count as checked. RadioButton1 stands for Metric and
    // RadioButton2 for BritishAmerican, so the later one wins here as well.
    EXPECT_EQ(o.Units, Units::BritishAmerican);
    EXPECT_TRUE(o.DateOnly);
    EXPECT_EQ(o.Birthday, kNow);
    EXPECT_EQ(o.LastPeriod, kNow);
    EXPECT_EQ(o.PeriodBeforeLast, kNow);
    // No value means that nothing was stored, which is not the same as a toggle stored as off;
    // that one loads as false.
    for (const auto& check : s.topLevelChecks) EXPECT_FALSE(check.has_value());
    EXPECT_FALSE(s.clockTop || s.clockLeft || s.infoTop || s.infoLeft);
    EXPECT_FALSE(s.languageStored);  // a first start: the locale may choose the language
}

// The options set one by one below differ from what an empty store gives, so a value lost on the
// way shows up as its default instead of passing unnoticed.
TEST(SettingsStore, SaveThenLoadRestoresEveryValue) {
    StoredSettings saved;
    ClockOptions& o = saved.options;
    o.Transparency = 3;
    o.Zoom = 4;
    o.Clocks = ClockCycle::MarsDay;
    o.Marks = MarkStyle::Line;
    o.Sounds = ChimeInterval::Every3Hours;
    o.Arrows = ArrowColor::Gold;
    o.MousePhobiaClicks = 9;
    o.Labels = false;
    o.ReverseDirection = true;
    o.InformationSettings = false;
    o.WorldTimeStart = 7;
    o.DateOnly = false;
    o.Units = Units::Metric;
    o.Birthday = {1975, 3, 14, 8, 30, 0};
    o.LastPeriod = {2026, 11, 29, 6, 0, 0};
    o.PeriodBeforeLast = {2026, 11, 1, 23, 59, 59};
    o.LanguageName = "Deutsch";
    o.LanguageIndex = 2;
    o.Skin = "Lantern";
    // Of the top-level toggles only Reverse Direction (Main17) is on.
    o.StayOnTop = o.Date = o.Name = o.Seconds = o.ShadowedArrows = o.Autostart = false;
    saved.clockTop = 45;
    saved.clockLeft = 123;
    saved.infoTop = 80;
    saved.infoLeft = 120;
    MemoryRegistryStore store;
    ASSERT_TRUE(saveStoredSettings(store, o, saved));

    // The whole part counts days from 1899-12-30 and the fraction is the time of day: 14 March
    // 1975 is day 27467, and 8:30 is 8.5 / 24 = 0.354166. The tolerance of 1e-6 day is less than a
    // tenth of a second.
    EXPECT_NEAR(oleDouble(*store.readBinary("DTPicker1")), 27467.354166, 1e-6);
    EXPECT_EQ(store.readInteger("Main17"), 1);
    EXPECT_EQ(store.readInteger("Main10"), 0);
    EXPECT_EQ(store.readInteger("rb7"), 1);
    // The cleared buttons have to be written as 0. Left out, they would count as checked on
    // loading, and rb16 would win over rb7.
    EXPECT_EQ(store.readInteger("rb1"), 0);

    const StoredSettings r = load(store);
    EXPECT_EQ(r.transparencyLevel, 3);
    EXPECT_EQ(r.skin, QString("Lantern"));
    EXPECT_TRUE(r.languageStored);
    // An empty optional is not equal to false, so this also demands that each toggle that is off
    // was really stored.
    for (int i = 0; i < kTopLevelItemCount; ++i) EXPECT_EQ(r.topLevelChecks[size_t(i)], i == 17) << i;
    EXPECT_EQ(r.clockTop, 45);
    EXPECT_EQ(r.clockLeft, 123);
    EXPECT_EQ(r.infoTop, 80);
    EXPECT_EQ(r.infoLeft, 120);
    ClockOptions applied;
    applyStoredOptions(r, applied);
    // Everything comes back but the level (applied through its menu entry) and the skin
    // (chosen by the caller before the options are applied).
    ClockOptions expected = o;
    expected.Transparency = applied.Transparency;
    expected.Skin = applied.Skin;
    // Comparing the whole struct also covers options that have no check of their own below.
    EXPECT_EQ(applied, expected);
    EXPECT_EQ(applied.Zoom, 4);
    EXPECT_EQ(applied.Clocks, ClockCycle::MarsDay);
    EXPECT_EQ(applied.Marks, MarkStyle::Line);
    EXPECT_EQ(applied.Sounds, ChimeInterval::Every3Hours);
    EXPECT_EQ(applied.Arrows, ArrowColor::Gold);
    EXPECT_EQ(applied.MousePhobiaClicks, 9);
    EXPECT_FALSE(applied.Labels);
    EXPECT_TRUE(applied.ReverseDirection);
    EXPECT_EQ(applied.WorldTimeStart, 7);
    EXPECT_FALSE(applied.DateOnly);
    EXPECT_EQ(applied.Units, Units::Metric);
    EXPECT_EQ(applied.Birthday, o.Birthday);
    EXPECT_EQ(applied.LastPeriod, o.LastPeriod);
    EXPECT_EQ(applied.PeriodBeforeLast, o.PeriodBeforeLast);
    EXPECT_EQ(applied.LanguageName, QString("Deutsch"));
    EXPECT_EQ(applied.LanguageIndex, 2);
    EXPECT_TRUE(applied.ReverseDirection) << "Main17 is the Reverse Direction toggle";
    EXPECT_FALSE(applied.StayOnTop);
    EXPECT_TRUE(applied.AutoTransparency) << "toggles inside submenus are not stored";
}

// Each entry is bad in its own way, by type, range, length or content, and each must fall back
// without spoiling its neighbours. The valid Top, for example, is still used although Left is
// missing.
TEST(SettingsStore, BadValuesFallBackValueByValue) {
    MemoryRegistryStore store;
    store.writeInteger("Transparency", 12);
    store.writeInteger("Language", 5);      // wrong type
    store.writeInteger("Skin", 1);          // wrong type
    store.writeString("Zoom", "4");         // wrong type
    store.writeInteger("Clocks", 4);        // a separator
    store.writeInteger("Marks", 20);        // outside the submenu
    store.writeInteger("ArowsColor", -3);
    store.writeBinary("DTPicker1", QByteArray(7, '\0'));                       // not 8 bytes
    store.writeBinary("DTPicker2", QByteArray::fromHex("000000000000f87f"));  // NaN
    // All bits set is a NaN as well, this time with the sign bit on.
    store.writeBinary("DTPicker3", QByteArray(8, '\xff'));
    store.writeInteger("Top", 77);  // "Left" missing: the later positions are not read
    store.writeInteger("Top3", 5);
    store.writeInteger("Left3", 5);
    for (int i = 0; i < 30; ++i) store.writeInteger(QString("Main%1").arg(i), 1);
    const StoredSettings s = load(store);
    EXPECT_EQ(s.transparencyLevel, 0);
    EXPECT_EQ(s.options.LanguageName, QString("__LANG__"));
    // A skin of the wrong type gives "Default", while a missing one gives an empty name.
    EXPECT_EQ(s.skin, QString("Default"));
    EXPECT_EQ(s.options.Zoom, 2);
    EXPECT_EQ(s.options.Clocks, ClockCycle::Hours12);
    EXPECT_EQ(s.options.Marks, MarkStyle::SkinNative);
    EXPECT_EQ(s.options.Arrows, ArrowColor::Colored);
    EXPECT_EQ(s.options.Birthday, kNow);
    EXPECT_EQ(s.options.LastPeriod, kNow);
    EXPECT_EQ(s.options.PeriodBeforeLast, kNow);
    EXPECT_EQ(s.clockTop, 77);
    EXPECT_FALSE(s.clockLeft || s.infoTop || s.infoLeft);

    // Every toggle is switched on; nothing else follows a "Main" value.
    ClockOptions o;
    // The loaded level is 0, so a 4 that is still there after applying shows that the level was
    // not copied along.
    o.Transparency = 4;
    applyStoredOptions(s, o);
    EXPECT_TRUE(o.MousePhobia && o.ShortArrows && o.ThinArrows && o.ReverseDirection && o.StayOnTop);
    EXPECT_EQ(o.Transparency, 4);
}

// The limits are the same on both sides, so INT32_MIN becomes -32767 and not -32768, while -5 lies
// inside them and passes unchanged.
TEST(SettingsStore, PositionsAndCountsBeyondAnyScreenAreClampedBeforeUse) {
    MemoryRegistryStore store;
    store.writeInteger("Top", 0x7fffffff);
    store.writeInteger("Left", INT32_MIN);
    store.writeInteger("Top3", 40000);
    store.writeInteger("Left3", -5);
    store.writeInteger("MousePhobia", 0x7fffffff);
    const StoredSettings s = load(store);
    EXPECT_EQ(s.clockTop, 32767);
    EXPECT_EQ(s.clockLeft, -32767);
    EXPECT_EQ(s.infoTop, 32767);
    EXPECT_EQ(s.infoLeft, -5);
    // A click more must not overflow.
    EXPECT_EQ(s.options.MousePhobiaClicks, 1000000);
}

TEST(SettingsStore, RadioValuesFollowTheirGroupRules) {
    // In the first row rb5 is the one button set, so the start is 5, and the missing RadioButton1
    // gives Metric. In the second, the start of 2 belongs to rb2, which is stored as 0, so it
    // drops to 0. In the third, 20 lies beyond the sixteen buttons and stays, and the missing
    // RadioButton2 gives BritishAmerican.
    const struct {
        std::vector<std::pair<const char*, int>> stored;
        int startBefore;
        int start;
        Units units;
    } cases[] = {
        {{{"rb5", 1}, {"RadioButton2", 0}}, 2, 5, Units::Metric},         // RadioButton1 missing: checked
        {{{"RadioButton1", 0}, {"RadioButton2", 0}}, 2, 0, Units::None},  // none checked
        {{{"RadioButton1", 0}}, 20, 20, Units::BritishAmerican},          // a choice no button clears stays
    };
    for (const auto& c : cases) {
        MemoryRegistryStore store;
        // All sixteen are cleared first, since a missing button counts as checked and the start
        // would come out as 16 in each row. The row's own values are written afterwards and
        // replace these.
        for (int i = 1; i <= 16; ++i) store.writeInteger(QString("rb%1").arg(i), 0);
        for (const auto& [name, value] : c.stored) store.writeInteger(name, value);
        ClockOptions current;
        current.WorldTimeStart = c.startBefore;
        const StoredSettings s = load(store, current);
        EXPECT_EQ(s.options.WorldTimeStart, c.start);
        EXPECT_EQ(s.options.Units, c.units);
    }
}

TEST(SettingsStore, OleDatesRoundTrip) {
    const LocalDateTime t{1975, 3, 14, 8, 30, 0};
    EXPECT_NEAR(oleDouble(encodeOleDate(t)), 27467.3541666, 1e-6);
    EXPECT_EQ(decodeOleDate(encodeOleDate(t)), t);
    // This is about -45103.3772: 45103 days back to 4 July, then 0.3772 of a day forward to
    // 9:03:12. Read as a plain negative number it would land on 3 July at 14:56:48.
    const LocalDateTime early{1776, 7, 4, 9, 3, 12};  // before the epoch the fraction counts forward
    EXPECT_EQ(decodeOleDate(encodeOleDate(early)), early);
    // A NaN has no nearest date, so it gives no value at all, unlike the numbers out of range in
    // the next test.
    EXPECT_EQ(decodeOleDate(QByteArray(8, '\xff')), std::nullopt);
}

// A stored date beyond what the date fields show becomes the nearest date they can show,
// not the OLE epoch or today.
TEST(SettingsStore, DatesBeyondTheFieldsAreBroughtToTheirEnds) {
    // The reverse of oleDouble: it lays out any double as stored bytes, including values that
    // belong to no LocalDateTime and so cannot come from encodeOleDate.
    const auto ole = [](double d) {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, 8);
        QByteArray bytes(8, '\0');
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        return bytes;
    };
    const LocalDateTime first = LocalDateTime::earliest(), last = LocalDateTime::latest();
    // The values of 1e300 fit no integer type, so they have to be limited while still doubles. The
    // last row holds both ends themselves: 2958465 is midnight of 9999-12-31, and -657434 is the
    // first day that can be shown.
    const struct {
        double value;
        LocalDateTime expected;
    } cases[] = {
        {3e6 + 1, last}, {1e300, last}, {2958466.5, last},   // the day after 9999-12-31
        {-3e6 - 1, first}, {-1e300, first}, {-700000.0, first},  // year 83
        {2958465.0, {9999, 12, 31, 0, 0, 0}}, {-657434.0, first},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeOleDate(ole(c.value)), c.expected) << c.value;
}

TEST(Autostart, EntryFollowsTheOptionAndTheProgramPath) {
    QTemporaryDir dir;
    const QString entry = dir.path() + "/autostart/Orvanta.desktop";
    const QString program = dir.path() + "/my clocks/$HOME's \"copy\"/orvanta";
    // The autostart folder does not exist yet, so sync has to make it before it can write the
    // entry.
    ASSERT_TRUE(Autostart::sync(true, program, entry));
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("Type=Application\n"));
    EXPECT_TRUE(text.contains("Name=Orvanta\n"));
    // In the file two backslashes stand before the dollar sign and before each inner quote:
    // quoting the argument adds one, and escaping the line as a string value doubles it. Spaces
    // and the apostrophe need nothing inside the quotes.
    EXPECT_TRUE(text.contains("Exec=\"" + dir.path() + "/my clocks/\\\\$HOME's \\\\\"copy\\\\\"/orvanta\"\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("TryExec=" + program + "\n")) << text.toStdString();
    ASSERT_TRUE(Autostart::sync(false, program, entry));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(Autostart::sync(false, program, entry));  // removing a missing entry is fine
}

// Exec is a command line, so its path is quoted first and then escaped as a string value. TryExec
// is a bare path and gets the second step alone.
TEST(Autostart, ExecAndTryExecFollowTheDesktopEntryRules) {
    // One backslash in the path becomes two by quoting and four by escaping in Exec, but only two
    // in TryExec. A percent sign is doubled in Exec, where it would begin a field code, and that
    // path is handed to env as an argument. A leading space is protected by the quotes in Exec and
    // needs \s in TryExec.
    struct Row {
        const char *path, *exec, *tryExec;
    } rows[] = {
        {"/usr/bin/orvanta", "\"/usr/bin/orvanta\"", "/usr/bin/orvanta"},
        {"/opt/50% off/orvanta", "env \"/opt/50%% off/orvanta\"", "/opt/50% off/orvanta"},
        {"/a\\b/$x`y`/orvanta", "\"/a\\\\\\\\b/\\\\$x\\\\`y\\\\`/orvanta\"", "/a\\\\b/$x`y`/orvanta"},
        {" lead/orvanta", "\" lead/orvanta\"", "\\slead/orvanta"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Autostart::execLine(r.path), QString::fromUtf8(r.exec)) << r.path;
        EXPECT_EQ(Autostart::escapeStringValue(r.path), QString::fromUtf8(r.tryExec)) << r.path;
    }
}

TEST(Autostart, AnEntryAsItStandsIsNotWrittenAgain) {
    QTemporaryDir dir;
    const QString entry = dir.path() + "/Orvanta.desktop";
    // A file renamed into place brings its own inode number, different from that of the file it
    // replaces, since both exist at the same time. An unchanged number therefore shows that no new
    // file took the place.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(entry).constData(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    ASSERT_TRUE(Autostart::writeEntry("/usr/bin/orvanta", entry));
    const ino_t first = inode();
    ASSERT_TRUE(Autostart::writeEntry("/usr/bin/orvanta", entry));
    EXPECT_EQ(inode(), first) << "the same entry was written again";
    // Another program path is written; so is the entry again once it was changed elsewhere.
    ASSERT_TRUE(Autostart::writeEntry("/opt/orvanta", entry));
    const QByteArray written = readFile(entry);
    EXPECT_TRUE(written.contains("Exec=\"/opt/orvanta\"\n")) << written.toStdString();
    ASSERT_TRUE(writeFile(entry, "[Desktop Entry]\nHidden=true\n"));
    // The program path is the same as in the last call, so only the content of the file can tell
    // that it must be written again.
    ASSERT_TRUE(Autostart::writeEntry("/opt/orvanta", entry));
    EXPECT_EQ(readFile(entry), written);
}

TEST(Autostart, AFullDiskKeepsTheOldEntry) {
    QTemporaryDir dir;
    const QString entry = dir.path() + "/Orvanta.desktop";
    ASSERT_TRUE(Autostart::writeEntry("/old/orvanta", entry));
    const QByteArray old = readFile(entry);
    {
        // The line [Desktop Entry] with its newline already takes 16 bytes, so no complete entry
        // fits. The limit is confined to this block, and the checks after it run without it.
        const FileSizeLimit fullDisk(16);
        EXPECT_FALSE(Autostart::writeEntry("/new/orvanta", entry));
    }
    EXPECT_EQ(readFile(entry), old);
    // Hidden files are listed too, so a half-written file left beside the entry would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Orvanta.desktop"});
}
