/*
 * Saves three sets of settings to a registry text file in a temporary folder and compares the
 * result with fixed expectations. Each row of kGolden joins a function that builds the settings,
 * the values already in the file, the names in the order they must be written, and the value lines
 * the file must then hold. The test seeds the file where a row asks for it, saves through
 * RecordingFileStore, which notes a name and passes the write on to the real store, and reads the
 * file back from disk. A change to a value's name, type, number or place in the order therefore
 * fails here.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include "PrintQString.h"

#include "platform/RegFileStore.h"
#include "settings/SettingsStore.h"

// The stored file is what other versions of the clock read: a save must write the same
// bytes, value for value and in the same order, whatever the code behind it looks like.

namespace {
// Notes the order of the writes (the file itself is sorted by name).
class RecordingFileStore : public RegFileStore {
public:
    using RegFileStore::RegFileStore;
    // Names in call order, repeats included, so a value written twice fails the comparison even
    // though the file would show it once.
    QStringList writes;
    // The name is noted before the write is passed on, so a write that fails is listed too. The
    // base class must still do the work, because the test also compares the file.
    bool writeInteger(const QString& name, int32_t value) override {
        writes << name;
        return RegFileStore::writeInteger(name, value);
    }
    bool writeString(const QString& name, const QString& value) override {
        writes << name;
        return RegFileStore::writeString(name, value);
    }
    bool writeBinary(const QString& name, const QByteArray& value) override {
        writes << name;
        return RegFileStore::writeBinary(name, value);
    }
};

// What a save is given.
struct Saved {
    ClockOptions options;
    // The information window's place may stay unset here, which differs from 0:
    // everythingChanged() sets infoLeft to 0 and expects Left3 in the file.
    WindowPositions positions;
};

// Apart from the skin and the clock's place, the options are as ClockOptions constructs them. The
// expected file has no Clocks, Marks or ArowsColor for them, and no Top3 or Left3, as the
// information window has no place.
Saved optionDefaults() {
    Saved s;
    // The store's word for the Default skin, as the settings keeper hands it over.
    s.options.Skin = "Default";
    // Positions are stored as hexadecimal dwords: 40 becomes 00000028 and 1200 becomes 000004b0.
    s.positions.clockTop = 40;
    s.positions.clockLeft = 1200;
    return s;
}

// Every value away from its default, texts that need escaping, dates before 1900.
Saved everythingChanged() {
    Saved s;
    ClockOptions& o = s.options;
    o.Transparency = 9;
    o.AutoTransparency = false;
    o.Magnifyer = false;
    o.Zoom = 0;
    o.StayOnTop = false;
    o.MousePhobia = true;
    // The MousePhobia value in the file carries this count and not the flag above: 1000000 is
    // 000f4240.
    o.MousePhobiaClicks = 1000000;
    // Quotes and backslashes are escaped inside a quoted value, and the ü stays as it is.
    o.Skin = QString::fromUtf8("My \"Zürich\" \\ skin");
    o.Date = false;
    o.Name = false;
    o.Seconds = false;
    o.Arrows = ArrowColor::White;
    o.ShadowedArrows = false;
    o.ShortArrows = true;
    o.ThinArrows = true;
    // The numbers behind the enumerators are part of the file format: this one is stored as
    // 00000010, which is 16, and the mark, arrow and sound choices here as 5, 5 and 9. Renumbering
    // an enum would change what a stored file means.
    o.Clocks = ClockCycle::FemalePeriod;
    o.Marks = MarkStyle::Line;
    o.Labels = false;
    o.ReverseDirection = true;
    o.Sounds = ChimeInterval::OnlyMiddayMidnight;
    o.Autostart = false;
    o.InformationSettings = false;
    // Stored as sixteen values of which one is set: 16 gives rb16=1 and leaves rb1 to rb15 at 0.
    // With 0, as in nothingChosen(), all sixteen are written as 0.
    o.WorldTimeStart = 16;
    o.DateOnly = true;
    o.Birthday = {1776, 7, 4, 9, 3, 12};
    o.LastPeriod = {2026, 11, 29, 6, 0, 0};
    o.PeriodBeforeLast = {2026, 11, 1, 23, 59, 59};
    o.Units = Units::BritishAmerican;
    o.LanguageIndex = 7;
    // The line break cannot stand inside a one-line quoted value; this text is expected as hex(1),
    // two bytes per character with a closing zero pair.
    o.LanguageName = QString::fromUtf8("Русский\nzwei");
    // Negative places are stored in two's complement: -32767 becomes ffff8001, and the -5 below
    // becomes fffffffb.
    s.positions.clockTop = -32767;
    s.positions.clockLeft = 32767;
    s.positions.infoTop = -5;
    s.positions.infoLeft = 0;
    return s;
}

// No item of any group checked, no skin, half an information window position, a negative
// language index: what a save leaves out.
Saved nothingChosen() {
    Saved s;
    ClockOptions& o = s.options;
    // With -1 no level is chosen, and the name must be missing from the writes; it must not appear
    // as ffffffff.
    o.Transparency = -1;
    o.Zoom = -1;
    o.Clocks = ClockCycle::None;
    o.Marks = MarkStyle::None;
    o.Sounds = ChimeInterval::None;
    o.Arrows = ArrowColor::None;
    // An empty skin name is not written, so the "Old" that this case puts in the file beforehand
    // survives.
    o.Skin.clear();
    o.WorldTimeStart = 0;
    o.Units = Units::None;
    // LanguageI is still written, with 0 in place of the negative index.
    o.LanguageIndex = -4;
    // Unlike the language index, this number is stored unchanged, as fffffffd.
    o.MousePhobiaClicks = -3;
    // Without infoLeft neither Top3 nor Left3 is written: Top3 keeps its earlier 7 and does not
    // become 12.
    s.positions.infoTop = 12;
    return s;
}

// The start of the file, up to the first value. This is an ordinary literal, so each doubled
// backslash is one in the file; the expected files below are raw strings, where backslashes stand
// exactly as in the file.
const char* const kHeader =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n";

// Every value in the order of a save.
const char* const kFullOrder =
    "Language LanguageI Transparency Zoom Clocks Marks Sounds MousePhobia Labels Direction InfoSet "
    "rb1 rb2 rb3 rb4 rb5 rb6 rb7 rb8 rb9 rb10 rb11 rb12 rb13 rb14 rb15 rb16 cdo RadioButton1 RadioButton2 "
    "DTPicker1 DTPicker2 DTPicker3 ArowsColor Skin "
    "Main0 Main1 Main2 Main3 Main4 Main5 Main6 Main7 Main8 Main9 Main10 Main11 Main12 Main13 Main14 "
    "Main15 Main16 Main17 Main18 Main19 Main20 Main21 Main22 Main23 Main24 Main25 Main26 Main27 Main28 Main29 "
    "Top Left Top3 Left3";

// Builds an expected order by striking names from the full one. Whole names are compared, so
// striking Top3 leaves Top in place; a misspelt name strikes nothing and shows up only as a failed
// comparison.
std::string orderWithout(const QStringList& left) {
    QStringList names = QString::fromLatin1(kFullOrder).split(' ');
    for (const QString& n : left) names.removeAll(n);
    return names.join(' ').toStdString();
}

// The files as released clocks write them: other versions read exactly these.
const char* const kOptionDefaultsFile = R"reg("DTPicker1"=hex:00,00,00,00,60,89,dc,40
"DTPicker2"=hex:00,00,00,00,e0,18,e3,40
"DTPicker3"=hex:00,00,00,00,60,15,e3,40
"Direction"=dword:00000000
"InfoSet"=dword:00000001
"Labels"=dword:00000001
"Language"=""
"LanguageI"=dword:00000000
"Left"=dword:000004b0
"Main0"=dword:00000000
"Main1"=dword:00000000
"Main10"=dword:00000000
"Main11"=dword:00000001
"Main12"=dword:00000000
"Main13"=dword:00000000
"Main14"=dword:00000000
"Main15"=dword:00000000
"Main16"=dword:00000000
"Main17"=dword:00000000
"Main18"=dword:00000000
"Main19"=dword:00000000
"Main2"=dword:00000001
"Main20"=dword:00000000
"Main21"=dword:00000001
"Main22"=dword:00000000
"Main23"=dword:00000000
"Main24"=dword:00000000
"Main25"=dword:00000001
"Main26"=dword:00000000
"Main27"=dword:00000000
"Main28"=dword:00000000
"Main29"=dword:00000000
"Main3"=dword:00000000
"Main4"=dword:00000000
"Main5"=dword:00000000
"Main6"=dword:00000001
"Main7"=dword:00000001
"Main8"=dword:00000000
"Main9"=dword:00000001
"MousePhobia"=dword:00000000
"RadioButton1"=dword:00000001
"RadioButton2"=dword:00000000
"Skin"="Default"
"Sounds"=dword:00000000
"Top"=dword:00000028
"Transparency"=dword:00000000
"Zoom"=dword:00000002
"cdo"=dword:00000000
"rb1"=dword:00000000
"rb10"=dword:00000000
"rb11"=dword:00000000
"rb12"=dword:00000000
"rb13"=dword:00000000
"rb14"=dword:00000000
"rb15"=dword:00000000
"rb16"=dword:00000000
"rb2"=dword:00000001
"rb3"=dword:00000000
"rb4"=dword:00000000
"rb5"=dword:00000000
"rb6"=dword:00000000
"rb7"=dword:00000000
"rb8"=dword:00000000
"rb9"=dword:00000000
)reg";

// Value lines are sorted by plain character code: Main10 comes before Main2, DTPicker1 before
// Direction, and the lowercase cdo and rb names after Zoom.
const char* const kEverythingChangedFile = R"reg("ArowsColor"=dword:00000005
"Clocks"=dword:00000010
"DTPicker1"=hex:79,56,34,12,ec,05,e6,c0
"DTPicker2"=hex:00,00,00,00,68,a2,e6,40
"DTPicker3"=hex:37,ba,e7,ff,ff,9e,e6,40
"Direction"=dword:00000001
"InfoSet"=dword:00000000
"Labels"=dword:00000000
"Language"=hex(1):20,04,43,04,41,04,41,04,3a,04,38,04,39,04,0a,00,7a,00,77,00,65,00,69,00,00,00
"LanguageI"=dword:00000007
"Left"=dword:00007fff
"Left3"=dword:00000000
"Main0"=dword:00000000
"Main1"=dword:00000000
"Main10"=dword:00000000
"Main11"=dword:00000000
"Main12"=dword:00000001
"Main13"=dword:00000001
"Main14"=dword:00000000
"Main15"=dword:00000000
"Main16"=dword:00000000
"Main17"=dword:00000001
"Main18"=dword:00000000
"Main19"=dword:00000000
"Main2"=dword:00000000
"Main20"=dword:00000000
"Main21"=dword:00000000
"Main22"=dword:00000000
"Main23"=dword:00000000
"Main24"=dword:00000000
"Main25"=dword:00000000
"Main26"=dword:00000000
"Main27"=dword:00000000
"Main28"=dword:00000000
"Main29"=dword:00000000
"Main3"=dword:00000001
"Main4"=dword:00000000
"Main5"=dword:00000000
"Main6"=dword:00000000
"Main7"=dword:00000000
"Main8"=dword:00000000
"Main9"=dword:00000000
"Marks"=dword:00000005
"MousePhobia"=dword:000f4240
"RadioButton1"=dword:00000000
"RadioButton2"=dword:00000001
"Skin"="My \"Zürich\" \\ skin"
"Sounds"=dword:00000009
"Top"=dword:ffff8001
"Top3"=dword:fffffffb
"Transparency"=dword:00000009
"Zoom"=dword:00000000
"cdo"=dword:00000001
"rb1"=dword:00000000
"rb10"=dword:00000000
"rb11"=dword:00000000
"rb12"=dword:00000000
"rb13"=dword:00000000
"rb14"=dword:00000000
"rb15"=dword:00000000
"rb16"=dword:00000001
"rb2"=dword:00000000
"rb3"=dword:00000000
"rb4"=dword:00000000
"rb5"=dword:00000000
"rb6"=dword:00000000
"rb7"=dword:00000000
"rb8"=dword:00000000
"rb9"=dword:00000000
)reg";

// Skin, Top3 and Unknown come from the file as it was before the save. The names left out that had
// no earlier value, such as Zoom and Sounds, have no line at all.
const char* const kNothingChosenFile = R"reg("DTPicker1"=hex:00,00,00,00,60,89,dc,40
"DTPicker2"=hex:00,00,00,00,e0,18,e3,40
"DTPicker3"=hex:00,00,00,00,60,15,e3,40
"Direction"=dword:00000000
"InfoSet"=dword:00000001
"Labels"=dword:00000001
"Language"=""
"LanguageI"=dword:00000000
"Left"=dword:00000000
"Main0"=dword:00000000
"Main1"=dword:00000000
"Main10"=dword:00000000
"Main11"=dword:00000001
"Main12"=dword:00000000
"Main13"=dword:00000000
"Main14"=dword:00000000
"Main15"=dword:00000000
"Main16"=dword:00000000
"Main17"=dword:00000000
"Main18"=dword:00000000
"Main19"=dword:00000000
"Main2"=dword:00000001
"Main20"=dword:00000000
"Main21"=dword:00000001
"Main22"=dword:00000000
"Main23"=dword:00000000
"Main24"=dword:00000000
"Main25"=dword:00000001
"Main26"=dword:00000000
"Main27"=dword:00000000
"Main28"=dword:00000000
"Main29"=dword:00000000
"Main3"=dword:00000000
"Main4"=dword:00000000
"Main5"=dword:00000000
"Main6"=dword:00000001
"Main7"=dword:00000001
"Main8"=dword:00000000
"Main9"=dword:00000001
"MousePhobia"=dword:fffffffd
"RadioButton1"=dword:00000000
"RadioButton2"=dword:00000000
"Skin"="Old"
"Top"=dword:00000000
"Top3"=dword:00000007
"Unknown"="kept"
"cdo"=dword:00000000
"rb1"=dword:00000000
"rb10"=dword:00000000
"rb11"=dword:00000000
"rb12"=dword:00000000
"rb13"=dword:00000000
"rb14"=dword:00000000
"rb15"=dword:00000000
"rb16"=dword:00000000
"rb2"=dword:00000000
"rb3"=dword:00000000
"rb4"=dword:00000000
"rb5"=dword:00000000
"rb6"=dword:00000000
"rb7"=dword:00000000
"rb8"=dword:00000000
"rb9"=dword:00000000
)reg";

// One save with its expected outcome. The settings are given as a function, so they are built when
// the case runs, and an empty "before" means that no file exists when the store is opened.
const struct GoldenCase {
    const char* name;
    Saved (*settings)();
    QByteArray before;  // the file's values before the save
    std::string order;
    const char* file;
} kGolden[] = {
    {"option defaults", optionDefaults, {}, orderWithout({"Clocks", "Marks", "ArowsColor", "Top3", "Left3"}),
     kOptionDefaultsFile},
    {"everything changed", everythingChanged, {}, kFullOrder, kEverythingChangedFile},
    // Values a save does not write stay as they were.
    {"nothing chosen", nothingChosen, "\"Skin\"=\"Old\"\n\"Top3\"=dword:00000007\n\"Unknown\"=\"kept\"\n",
     orderWithout({"Transparency", "Zoom", "Clocks", "Marks", "Sounds", "ArowsColor", "Skin", "Top3", "Left3"}),
     kNothingChosenFile},
};
}  // namespace

TEST(StoredFile, TheSameSettingsWriteTheSameFileInTheSameOrder) {
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/Orvanta.reg";
        if (!c.before.isEmpty()) {
            // serialize() with no values supplies the start of the file, so "before" needs only
            // value lines. This must come before the store is constructed on the path.
            ASSERT_TRUE(writeFile(path, RegFileStore::serialize({}) + c.before));
        }
        RecordingFileStore store(path);
        const Saved saved = c.settings();
        ASSERT_TRUE(saveStoredSettings(store, saved.options, saved.positions));
        EXPECT_EQ(store.writes.join(' ').toStdString(), c.order);
        // The store is still alive here, so a successful save must already have put everything on
        // disk.
        EXPECT_EQ(readFile(path).toStdString(), std::string(kHeader) + c.file);
    }
}
