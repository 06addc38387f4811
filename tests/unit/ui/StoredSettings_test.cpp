#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <cstring>

#include "ui/ClockController.h"
#include "ui/ClockWindow.h"
#include "ui/OptionMenu.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinSwitcher.h"
#include "window/Transparency.h"
#include "platform/RegFileStore.h"
#include "settings/Autostart.h"
#include "settings/SettingsStore.h"
#include "platform/Dialogs.h"

namespace {
const LocalDateTime kNow{2026, 12, 15, 11, 22, 33};

struct Fixture {
    QTemporaryDir dir;
    MemoryRegistryStore store;
    FixedClock clock{kNow};
    std::unique_ptr<ClockController> form;
    Fixture() {
        ClockServices s;
        s.clock = &clock;
        s.registry = &store;
        s.programFolder = dir.path();
        s.autostartEntry = dir.path() + "/autostart/Orvanta.desktop";
        form = std::make_unique<ClockController>(s);
    }
    QAction* action(const char* name) { return form->menu()->action(name); }
};

double oleDouble(const QByteArray& bytes) {
    double d = 0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(uint8_t(bytes[i])) << (8 * i);
    std::memcpy(&d, &bits, 8);
    return d;
}
}  // namespace

TEST(StoredSettings, FirstStartGivesTheDocumentedDefaults) {
    Fixture f;
    f.form->loadSettings();
    const ClockOptions& o = f.form->options();
    EXPECT_EQ(o.Transparency, 0);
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
    EXPECT_EQ(o.Units, Units::BritishAmerican);
    EXPECT_TRUE(o.DateOnly);
    EXPECT_EQ(o.Birthday, kNow);
    EXPECT_EQ(o.LastPeriod, kNow);
    EXPECT_EQ(o.PeriodBeforeLast, kNow);
    EXPECT_TRUE(o.StayOnTop);
    EXPECT_TRUE(o.Autostart);
    EXPECT_FALSE(o.MousePhobia);
    EXPECT_TRUE(f.action("Default1")->isChecked());
    EXPECT_TRUE(f.action("N12H")->isChecked());
    EXPECT_TRUE(f.action("SkinNative1")->isChecked());
}

TEST(StoredSettings, SaveThenLoadRestoresEveryOption) {
    Fixture f;
    ClockOptions& o = f.form->options();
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
    o.StayOnTop = false;
    o.Seconds = false;
    o.ThinArrows = true;
    o.Autostart = false;
    o.LanguageName = "Deutsch";
    o.LanguageIndex = 2;
    f.form->window()->move(123, 45);
    f.form->saveSettings();

    EXPECT_NEAR(oleDouble(*f.store.readBinary("DTPicker1")), 27467.354166, 1e-6);
    EXPECT_EQ(f.store.readInteger("Main17"), 1);
    EXPECT_EQ(f.store.readInteger("Main10"), 0);  // a submenu is stored unchecked
    EXPECT_EQ(f.store.readString("Skin"), QString("Default"));

    Fixture g;
    g.store = f.store;
    g.form->loadSettings();
    const ClockOptions& r = g.form->options();
    EXPECT_EQ(r.Zoom, 4);
    EXPECT_EQ(r.Clocks, ClockCycle::MarsDay);
    EXPECT_EQ(r.Marks, MarkStyle::Line);
    EXPECT_EQ(r.Sounds, ChimeInterval::Every3Hours);
    EXPECT_EQ(r.Arrows, ArrowColor::Gold);
    EXPECT_EQ(r.MousePhobiaClicks, 9);
    EXPECT_FALSE(r.Labels);
    EXPECT_TRUE(r.ReverseDirection);
    EXPECT_FALSE(r.InformationSettings);
    EXPECT_EQ(r.WorldTimeStart, 7);
    EXPECT_FALSE(r.DateOnly);
    EXPECT_EQ(r.Units, Units::Metric);
    EXPECT_EQ(r.Birthday, (LocalDateTime{1975, 3, 14, 8, 30, 0}));
    EXPECT_EQ(r.LastPeriod, (LocalDateTime{2026, 11, 29, 6, 0, 0}));
    EXPECT_EQ(r.PeriodBeforeLast, (LocalDateTime{2026, 11, 1, 23, 59, 59}));
    EXPECT_FALSE(r.StayOnTop);
    EXPECT_FALSE(r.Seconds);
    EXPECT_TRUE(r.ThinArrows);
    EXPECT_FALSE(r.Autostart);
    EXPECT_EQ(r.LanguageName, QString("Deutsch"));
    EXPECT_EQ(r.LanguageIndex, 2);
    EXPECT_EQ(g.form->window()->geometry().left, 123);
    EXPECT_EQ(g.form->window()->geometry().top, 45);
    EXPECT_TRUE(g.action("N2001")->isChecked());
    EXPECT_FALSE(g.action("N1001")->isChecked());
}

TEST(StoredSettings, BadValuesFallBackValueByValue) {
    Fixture f;
    f.store.writeString("Language", "x");
    f.store.writeInteger("Language", 5);      // wrong type
    f.store.writeInteger("Skin", 1);          // wrong type
    f.store.writeString("Zoom", "4");         // wrong type
    f.store.writeInteger("Clocks", 4);        // a separator
    f.store.writeInteger("Marks", 20);        // outside the submenu
    f.store.writeInteger("ArowsColor", -3);
    f.store.writeBinary("DTPicker1", QByteArray(7, '\0'));  // not 8 bytes
    f.store.writeBinary("DTPicker2", QByteArray::fromHex("000000000000f87f"));  // NaN
    f.store.writeInteger("Top", 77);  // "Left" missing: only the top is applied
    f.store.writeInteger("Top3", 5);
    f.store.writeInteger("Left3", 5);
    for (int i = 0; i < 30; ++i) f.store.writeInteger(QString("Main%1").arg(i), 1);
    const int leftBefore = f.form->window()->geometry().left;
    f.form->loadSettings();
    const ClockOptions& o = f.form->options();
    EXPECT_EQ(o.LanguageName, QString("__LANG__"));
    EXPECT_TRUE(f.action("Default1")->isChecked());
    EXPECT_EQ(o.Zoom, 2);
    EXPECT_EQ(o.Clocks, ClockCycle::Hours12);
    EXPECT_EQ(o.Marks, MarkStyle::SkinNative);
    EXPECT_EQ(o.Arrows, ArrowColor::Colored);
    EXPECT_EQ(o.Birthday, kNow);
    EXPECT_EQ(o.LastPeriod, kNow);
    EXPECT_EQ(f.form->window()->geometry().top, 77);
    EXPECT_EQ(f.form->window()->geometry().left, leftBefore);
    // Every toggle is on; submenus and commands carry no mark whatever "Main" said.
    EXPECT_TRUE(o.MousePhobia && o.ShortArrows && o.ThinArrows && o.ReverseDirection);
    for (const char* name : {"ransparency1", "Zoom1", "Skin1", "Arows1", "Clocks1", "Marks1", "Sound1",
                             "About1", "OpenSettings1", "SaveSettings1", "Exit1"})
        EXPECT_FALSE(f.action(name)->isChecked()) << name;
}

TEST(StoredSettings, TheClocksAutostartHandlerWritesTheRunningProgram) {
    Fixture fx;
    fx.form->options().Autostart = false;
    fx.form->triggerMenuEntry("Autostart1");
    QFile written(fx.dir.path() + "/autostart/Orvanta.desktop");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(QCoreApplication::applicationFilePath()));
    fx.form->triggerMenuEntry("Autostart1");
    EXPECT_FALSE(written.exists());
}

TEST(StoredSettings, SettingsFileMenuCommandsGoThroughTheDialogs) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/round.orv";
    QStringList asked;
    QString answer;
    Dialogs::setFileHook([&](bool save) {
        asked << (save ? "save" : "open");
        return answer;
    });
    ClockServices s;
    MemoryRegistryStore store;
    FixedClock clock(kNow);
    s.registry = &store;
    s.clock = &clock;
    ClockController form(s);

    form.options().WorldTimeStart = 11;
    answer.clear();  // cancelled: no file at all
    form.triggerMenuEntry("SaveSettings1");
    EXPECT_FALSE(QFile::exists(path));
    answer = path;
    form.triggerMenuEntry("SaveSettings1");
    ASSERT_TRUE(QFile::exists(path));

    form.options().WorldTimeStart = 3;
    form.triggerMenuEntry("OpenSettings1");
    EXPECT_EQ(form.options().WorldTimeStart, 11);
    EXPECT_EQ(asked, (QStringList{"save", "save", "open"}));
    Dialogs::setFileHook(nullptr);
}
