#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <variant>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <new>
#include <stdexcept>

#include "ClockUnderTest.h"
#include "ui/ClockWindow.h"
#include "ui/FaceView.h"
#include "ui/InfoWindow.h"
#include "ui/OptionMenu.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "window/Transparency.h"
#include "platform/RegFileStore.h"
#include "settings/Autostart.h"
#include "settings/SettingsKeeper.h"
#include "settings/SettingsStore.h"
#include "ui/Dialogs.h"
#include "SkinFixtures.h"
#include "TestSupport.h"

namespace {
const LocalDateTime kNow{2026, 12, 15, 11, 22, 33};

struct Fixture {
    QTemporaryDir dir;
    MemoryRegistryStore store;
    FixedClock clock{kNow};
    // The skins' bells never open the machine's sound device in a unit test.
    SilentSoundPlayer sound;
    std::unique_ptr<ClockUnderTest> controller;
    Fixture() {
        ClockServices s;
        s.clock = &clock;
        s.sound = &sound;
        s.registry = &store;
        s.programFolder = dir.path();
        s.autostartEntry = dir.path() + "/autostart/Orvanta.desktop";
        controller = std::make_unique<ClockUnderTest>(s);
    }
    QAction* action(const char* name) { return controller->menu()->action(name); }
};

}  // namespace

// The values themselves are the settings store's business (tests/unit/settings); here the
// controller applies them: menu marks, the skin entry, the window positions.

TEST(StoredSettings, AFirstStartChecksTheDefaultEntries) {
    Fixture f;
    f.controller->start();
    for (const char* name : {"NoTransparent1", "N1001", "Default1", "N12H", "SkinNative1", "Color1", "Disable1",
                             "StayonTop1", "IS1", "Autostart1"})
        EXPECT_TRUE(f.action(name)->isChecked()) << name;
    EXPECT_FALSE(f.action("MouseTransparent1")->isChecked());
    EXPECT_EQ(f.controller->options().WorldTimeStart, 16);
}

TEST(StoredSettings, SaveThenLoadBringsBackMarksAndPositions) {
    Fixture f;
    ClockOptions o = f.controller->options();
    o.Zoom = 4;
    o.Clocks = ClockCycle::MarsDay;
    o.Seconds = false;
    o.ThinArrows = true;
    o.Birthday = {1975, 3, 14, 8, 30, 0};
    f.controller->window()->move(123, 45);
    // As in every run, the load comes first: nothing is saved before it.
    const ClockOptions chosen = o;
    f.controller->start();
    f.controller->model().setOptions(chosen);
    f.controller->saveSettings();
    EXPECT_EQ(f.store.readInteger("Main9"), 0) << "Seconds, unchecked";
    EXPECT_EQ(f.store.readInteger("Main13"), 1) << "Thin Arrows, checked";
    EXPECT_EQ(f.store.readInteger("Main10"), 0) << "a submenu is stored unchecked";
    EXPECT_EQ(f.store.readString("Skin"), QString("Default"));

    Fixture g;
    g.store = f.store;
    g.controller->start();
    EXPECT_TRUE(g.action("N2001")->isChecked());
    EXPECT_FALSE(g.action("N1001")->isChecked());
    EXPECT_TRUE(g.action("MarsDay1")->isChecked());
    EXPECT_FALSE(g.action("Seconds1")->isChecked());
    EXPECT_TRUE(g.action("hinArrows1")->isChecked());
    EXPECT_TRUE(g.action("Default1")->isChecked());
    EXPECT_EQ(g.controller->options().Birthday, (LocalDateTime{1975, 3, 14, 8, 30, 0}));
    EXPECT_EQ(g.controller->window()->geometry().left, 123);
    EXPECT_EQ(g.controller->window()->geometry().top, 45);
}

// Running out of memory half way through the start (here: the skin's bell) must not store
// the half-loaded options over the user's settings.
TEST(StoredSettings, AStartUpThatFailsPartWaySavesNothing) {
    // Not a want of memory: that the skin choice absorbs (the Default skin takes over).
    struct FailingSound : ISoundPlayer {
        void play(const QString&) override { throw std::runtime_error("no sound device"); }
    } sound;
    QTemporaryDir dir;
    MemoryRegistryStore store;
    store.writeInteger("Zoom", 4);
    store.writeInteger("Top", 10);
    store.writeInteger("Left", 20);
    store.writeBinary("DTPicker1", encodeOleDate({1975, 3, 14, 8, 30, 0}));
    const auto before = store.values();
    FixedClock clock{kNow};
    ClockServices s;
    s.clock = &clock;
    s.registry = &store;
    s.sound = &sound;
    s.programFolder = dir.path();
    s.autostartEntry = dir.path() + "/autostart/Orvanta.desktop";
    auto controller = std::make_unique<ClockUnderTest>(s);
    EXPECT_THROW(controller->start(), std::runtime_error);
    controller->saveSettings();
    controller.reset();
    ASSERT_EQ(store.values().size(), before.size());
    for (const auto& [name, value] : before) {
        EXPECT_EQ(store.values().at(name).integer, value.integer) << name.toStdString();
        EXPECT_EQ(store.values().at(name).binary, value.binary) << name.toStdString();
    }
}

TEST(StoredSettings, APartialPositionAndStrayMarksAreHandled) {
    Fixture f;
    f.store.writeInteger("Skin", 1);  // wrong type: the Default skin
    f.store.writeInteger("Top", 77);  // "Left" missing: only the top is applied
    f.store.writeInteger("Top3", 5);
    f.store.writeInteger("Left3", 5);
    for (int i = 0; i < 30; ++i) f.store.writeInteger(QString("Main%1").arg(i), 1);
    const int leftBefore = f.controller->window()->geometry().left;
    f.controller->start();
    EXPECT_TRUE(f.action("Default1")->isChecked());
    EXPECT_EQ(f.controller->window()->geometry().top, 77);
    EXPECT_EQ(f.controller->window()->geometry().left, leftBefore);
    // Every toggle is on; submenus and commands carry no mark whatever "Main" said.
    for (const char* name : {"StayonTop1", "MouseTransparent1", "ShortArrows1", "hinArrows1", "Direction1"})
        EXPECT_TRUE(f.action(name)->isChecked()) << name;
    for (const char* name : {"ransparency1", "Zoom1", "Skin1", "Arows1", "Clocks1", "Marks1", "Sound1",
                             "About1", "OpenSettings1", "SaveSettings1", "Exit1"})
        EXPECT_FALSE(f.action(name)->isChecked()) << name;
}

TEST(StoredSettings, TheClocksAutostartHandlerWritesTheRunningProgram) {
    Fixture fx;
    fx.controller->start();
    fx.controller->model().edit([](ClockOptions& o) { o.Autostart = false; });
    fx.controller->triggerMenuEntry("Autostart1");
    QFile written(fx.dir.path() + "/autostart/Orvanta.desktop");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(QCoreApplication::applicationFilePath()));
    fx.controller->triggerMenuEntry("Autostart1");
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
    SilentSoundPlayer sound;
    s.registry = &store;
    s.clock = &clock;
    s.sound = &sound;
    ClockUnderTest controller(s);

    controller.model().edit([](ClockOptions& o) { o.WorldTimeStart = 11; });
    answer.clear();  // cancelled: no file at all
    controller.triggerMenuEntry("SaveSettings1");
    EXPECT_FALSE(QFile::exists(path));
    answer = path;
    controller.triggerMenuEntry("SaveSettings1");
    ASSERT_TRUE(QFile::exists(path));
    // The next dialog opens where this file went; a cancelled one leaves that so.
    EXPECT_EQ(Dialogs::settingsFolder(), dir.path());
    answer.clear();
    controller.triggerMenuEntry("OpenSettings1");
    EXPECT_EQ(Dialogs::settingsFolder(), dir.path());
    answer = path;

    controller.model().edit([](ClockOptions& o) { o.WorldTimeStart = 3; });
    controller.triggerMenuEntry("OpenSettings1");
    EXPECT_EQ(controller.options().WorldTimeStart, 11);
    EXPECT_EQ(asked, (QStringList{"save", "save", "open", "open"}));
    Dialogs::setFileHook(nullptr);
}

// A change is stored by itself a few seconds later, through the real face and save timers,
// once rather than at every tick; what was just loaded is not written back.
TEST(StoredSettings, AChangeIsStoredOnceAFewSecondsLater) {
    Fixture f;
    f.controller->start();
    QTest::qWait(SettingsKeeper::kSaveDelayMs + 1500);
    EXPECT_FALSE(f.store.readInteger("Zoom").has_value()) << "nothing changed, nothing stored";

    f.controller->triggerMenuEntry("N1501");  // 150 %
    EXPECT_TRUE(waitUntil([&] { return f.store.readInteger("Zoom") == 3; }, 15000));
    f.store.remove("Zoom");
    QTest::qWait(SettingsKeeper::kSaveDelayMs + 1500);
    EXPECT_FALSE(f.store.readInteger("Zoom").has_value()) << "stored again without a change";
}

// Each value the user changes by the user's own path (a menu entry, a field of the
// information window, a drag, a skin choice) reaches the store through the real save timer,
// and what the store holds is what the clock shows.
TEST(StoredSettings, EachChangeByTheUsersOwnPathReachesTheStore) {
    Fixture f;
    QDir().mkpath(f.dir.path() + "/Skins/Beta");
    ASSERT_TRUE(writeFile(f.dir.path() + "/Skins/Beta/Mask.bmp",
                          fixtures::makeBmp(60, 44, 1, fixtures::Compression::None, false)));
    f.controller->start();
    ClockUnderTest& c = *f.controller;
    ASSERT_TRUE(waitUntil([&] { return c.infoWindow() != nullptr; }));
    c.settings().saveTimer()->setInterval(20);
    InfoWindow& info = *c.infoWindow();
    const auto face = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QWidget* view = c.window()->faceView();
        QMouseEvent e(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    };
    const int left = c.window()->x();

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* name;  // the stored value
        std::variant<int, QString> want;
        std::function<bool()> shown = [] { return true; };  // what the clock shows of it
    };
    const std::vector<Case> cases = {
        {"Zoom > 150 %", [&] { f.action("N1501")->trigger(); }, "Zoom", 3},
        {"Transparency > 40 %", [&] { f.action("N401")->trigger(); }, "Transparency", 4,
         [&] { return c.window()->opacity() == window::levelOpacity(4); }},
        {"Seconds off", [&] { f.action("Seconds1")->trigger(); }, "Main9", 0},
        {"Stay on Top off", [&] { f.action("StayonTop1")->trigger(); }, "Main2", 0},
        {"Clocks > Mars' Day", [&] { f.action("MarsDay1")->trigger(); }, "Clocks", 9},
        {"rb5 clicked", [&] { QTest::mouseClick(info.findChild<QRadioButton*>("rb5"), Qt::LeftButton); }, "rb5", 1},
        {"Use Date only clicked", [&] { QTest::mouseClick(info.findChild<QCheckBox*>("cdo"), Qt::LeftButton); },
         "cdo", 0},
        {"Metric clicked (a first start has British / American)",
         // Clicked on its caption: the middle of the wide button lies beside its short text.
         [&] { QTest::mouseClick(info.findChild<QRadioButton*>("RadioButton1"), Qt::LeftButton, {}, QPoint(20, 10)); },
         "RadioButton2", 0},
        {"the face dragged 30 px to the right",
         [&] {
             face(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
             face(QEvent::MouseMove, {80, 50}, Qt::LeftButton);
             face(QEvent::MouseButtonRelease, {80, 50}, Qt::NoButton);
         },
         "Left", left + 30},
        {"Skin > Beta",
         [&] {
             c.refreshSkinMenu();
             for (QAction* a : c.menu()->submenu("Skin1")->actions())
                 if (a->text() == "Beta") a->trigger();
         },
         "Skin", QString("Beta"), [&] { return c.window()->width() == 60; }},  // a new skin at its own size
        {"the information window's close button",
         [&] { QTest::mouseClick(info.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton); }, "InfoSet", 0,
         [&] { return !info.isVisible() && !f.action("IS1")->isChecked(); }},
    };
    for (const Case& k : cases) {
        k.act();
        const QString name = QString::fromLatin1(k.name);
        const bool stored = waitUntil([&] {
            if (const int* n = std::get_if<int>(&k.want)) return f.store.readInteger(name) == *n;
            return f.store.readString(name) == std::get<QString>(k.want);
        });
        EXPECT_TRUE(stored) << k.what;
        EXPECT_TRUE(k.shown()) << k.what << ": stored, but not shown";
    }
    EXPECT_EQ(f.store.readInteger("Zoom"), 2) << "the new skin's size is stored too";
    EXPECT_EQ(f.store.readInteger("Main25"), 0);
}

// Settings that cannot be stored are never lost silently: the user is told once, in words
// that say why, however often the saves fail; at the user's own Exit the words come before
// the clock ends. A failed .orv save is told at each try, with its reason.
TEST(StoredSettings, AStoreThatFailsIsToldOnceInWords) {
    struct FullStore : MemoryRegistryStore {
        bool close() override { return false; }
        QString failure() const override { return QStringLiteral("/home/u/.config/Quenlis/Orvanta.reg could not be written (write: No space left on device)."); }
    };
    FullStore store;
    FixedClock clock(kNow);
    QTemporaryDir dir;
    SilentSoundPlayer sound;
    ClockServices s;
    s.clock = &clock;
    s.registry = &store;
    s.sound = &sound;
    s.programFolder = dir.path();
    s.autostartEntry = dir.path() + "/autostart/Orvanta.desktop";
    QStringList told;
    Dialogs::setMessageHook([&](const QString& title, const QString& text) { told << title + ": " + text; });
    {
        ClockUnderTest controller(s);
        controller.start();
        controller.model().edit([](ClockOptions& o) { o.Zoom = 4; });
        controller.saveSettings();
        controller.model().edit([](ClockOptions& o) { o.Zoom = 2; });
        controller.saveSettings();
        EXPECT_EQ(told, QStringList{"Orvanta: Your settings cannot be stored. /home/u/.config/Quenlis/Orvanta.reg could "
                                    "not be written (write: No space left on device). Changes you make are lost when "
                                    "the clock ends."});

        Dialogs::setFileHook([&](bool) { return dir.path() + "/no such folder/mine.orv"; });
        controller.triggerMenuEntry("SaveSettings1");
        Dialogs::setFileHook(nullptr);
        ASSERT_EQ(told.size(), 2);
        EXPECT_EQ(told[1], "Orvanta: The settings file " + dir.path() +
                               "/no such folder/mine.orv could not be saved: create: No such file or directory.");
    }
    told.clear();
    {
        // The first failure at the user's own Exit: told before the clock ends.
        ClockUnderTest controller(s);
        controller.start();
        controller.model().edit([](ClockOptions& o) { o.Zoom = 4; });
        controller.triggerMenuEntry("Exit1");
        EXPECT_EQ(told.size(), 1);
        EXPECT_TRUE(told.value(0).contains("No space left on device")) << told.value(0).toStdString();
    }
    Dialogs::setMessageHook(nullptr);
}
