#include <gtest/gtest.h>

#include <QProperty>
#include <QSignalSpy>
#include <QTimer>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include "SkinFixtures.h"
#include "TestSupport.h"
#include "ClockUnderTest.h"
#include "ui/ClockWindow.h"
#include "ui/FaceView.h"
#include "ui/OptionMenu.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "window/Transparency.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinCatalog.h"

using namespace fixtures;

namespace {

class SkinMenuTest : public testing::Test {
protected:
    void SetUp() override {
        services.programFolder = root();
        services.sound = &sound;
        services.random = &random;
        // Settings of its own: what other tests stored must not reach this clock.
        services.registry = &store;
        controller = std::make_unique<ClockUnderTest>(services);
        controller->skinInUse().setProgramFolder(root());
    }

    QString root() const { return dir.path() + "/"; }
    // A skin folder; `mask` names its mask file (empty: none).
    QString addSkin(const QString& name, const QString& mask = "Mask.bmp", int w = 50, int h = 40) {
        const QString folder = root() + "Skins/" + name + "/";
        QDir().mkpath(folder);
        if (!mask.isEmpty()) {
            EXPECT_TRUE(writeFile(folder + mask, makeBmp(w, h, 1, Compression::None, false)));
        }
        return folder;
    }
    QMenu* skinMenu() const { return controller->menu()->submenu("Skin1"); }
    QStringList captions() const {
        QStringList out;
        for (QAction* a : skinMenu()->actions()) out << (a->isSeparator() ? "-" : a->text());
        return out;
    }
    QStringList checked() const {
        QStringList out;
        for (QAction* a : skinMenu()->actions())
            if (a->isChecked()) out << a->text();
        return out;
    }
    QAction* entry(const QString& caption) const {
        for (QAction* a : skinMenu()->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }

    QTemporaryDir dir;
    SilentSoundPlayer sound;
    ScriptedRandom random;
    MemoryRegistryStore store;
    ClockServices services;
    std::unique_ptr<ClockUnderTest> controller;
};

TEST_F(SkinMenuTest, RebuildListsSkinFoldersAtEveryOpening) {
    const QString alpha = addSkin("alpha");
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(alpha + "icon.ICO", "ICO"));
    addSkin("Beta", "MASK.BMP");
    addSkin("NoMask", "");
    addSkin("R&B");
    writeFile(addSkin("BadIcon") + "Icon.ico", "not an icon");

    controller->refreshSkinMenu();
    EXPECT_EQ(captions(), QStringList({"Default", "-", "alpha", "BadIcon", "Beta", "R&&B", "-", "Random"}));
    EXPECT_EQ(checked(), QStringList({"Default"}));
    EXPECT_FALSE(entry("alpha")->icon().isNull());
    EXPECT_TRUE(entry("BadIcon")->icon().isNull());
    EXPECT_EQ(controller->model().skinName(), "");

    // Added while the clock runs: listed at the next opening, without a restart.
    addSkin("Gamma");
    controller->refreshSkinMenu();
    EXPECT_EQ(captions(), QStringList({"Default", "-", "alpha", "BadIcon", "Beta", "Gamma", "R&&B", "-", "Random"}));
}

TEST_F(SkinMenuTest, ChoosingASkinAppliesItAtOnce) {
    const QString beta = addSkin("Beta", "MASK.BMP", 60, 44);
    writeFile(beta + "DEFS.INI", "[Zoom]\nValue=4\n[Arrows]\nValue=5\n[Main]\nLeft=10\nRight=50\nTop=4\nBottom=40\n");
    writeFile(beta + "Mech_0000.bmp", solidBmp(8, 8, {9, 9, 9}));
    writeFile(beta + "glass_0001.jpg", solidJpeg(8, 8, {9, 9, 9}));
    controller->layers().cache().add("stale", nullptr);

    controller->refreshSkinMenu();
    entry("Beta")->trigger();
    EXPECT_EQ(controller->model().skinName(), "Beta");
    EXPECT_EQ(controller->skinInUse().skinFolder(), beta);
    EXPECT_EQ(controller->options().Skin, "Beta");
    EXPECT_EQ(controller->skinInUse().mask().width(), 60);
    // The zoom its Defs.ini chose is the one ticked and the one shown.
    EXPECT_EQ(controller->window()->width(), 120);
    EXPECT_EQ(controller->window()->height(), 88);
    EXPECT_EQ(controller->options().Zoom, 4);
    EXPECT_TRUE(controller->menu()->action("N2001")->isChecked());
    EXPECT_EQ(controller->options().Arrows, ArrowColor::White);
    EXPECT_EQ(controller->skinInUse().dialRect(), (DialRect{10, 4, 50, 40}));
    EXPECT_EQ(controller->faceTimer()->interval(), 200);
    EXPECT_EQ(controller->layers().cache().find("stale"), nullptr);
    // Defs.ini ends with one step of every layer: the first frames are there at once.
    ASSERT_NE(controller->layers().frame(SkinLayer::mech), nullptr);
    EXPECT_EQ(controller->layers().frame(SkinLayer::mech)->width(), 8);
    EXPECT_EQ(controller->layers().frame(SkinLayer::glass), nullptr);  // its sequence starts at 0001
    EXPECT_EQ(sound.lastPath, beta + "bell.wav");
    EXPECT_FALSE(controller->skinInUse().rotationTimer()->isActive());

    controller->refreshSkinMenu();
    EXPECT_EQ(checked(), QStringList({"Beta"}));

    // Back to Default: checked at the next opening, the 265 x 265 face without a mask.
    // Default is still and has no Defs.ini, yet its own frame replaces Beta's at once. The
    // face runs now, so that a switch draws it.
    controller->ticker().start();
    writeFile(root() + "mech_0000.bmp", solidBmp(12, 12, {7, 7, 7}));
    controller->triggerMenuEntry("Default1");
    // Its face is presented at once, not at the next tick of the face timer.
    const Bitmap24& shown = controller->window()->faceView()->presented();
    ASSERT_EQ(shown.width(), 265);
    EXPECT_EQ(shown.pixel(3, 3), colourValue(7, 7, 7));
    ASSERT_NE(controller->layers().frame(SkinLayer::mech), nullptr);
    EXPECT_EQ(controller->layers().frame(SkinLayer::mech)->width(), 12);
    EXPECT_FALSE(controller->layers().timer(SkinLayer::mech)->isActive());
    EXPECT_EQ(controller->model().skinName(), "");
    EXPECT_EQ(controller->skinInUse().skinFolder(), root());
    EXPECT_EQ(controller->window()->width(), 265);
    EXPECT_EQ(controller->faceTimer()->interval(), 1000);
    EXPECT_EQ(controller->skinInUse().dialRect(), DialRect{});  // no Defs.ini: the centred dial, not Beta's
    EXPECT_EQ(controller->options().Arrows, ArrowColor::White);  // the options stay as Beta left them
    controller->refreshSkinMenu();
    EXPECT_EQ(checked(), QStringList({"Default"}));
}

// A switch is one change of the model: the window takes the zoom the skin's Defs.ini chose,
// the face timer its new rhythm and the face is drawn, each once.
TEST_F(SkinMenuTest, ASwitchThatChangesTheZoomDrawsOneFaceAndSetsTheTimerOnce) {
    const QString moving = addSkin("Moving", "Mask.bmp", 50, 40);
    writeFile(moving + "Defs.ini", "[Zoom]\nValue=4\n");
    writeFile(moving + "mech_0000.bmp", solidBmp(8, 8, {9, 9, 9}));
    writeFile(moving + "mech_0001.bmp", solidBmp(8, 8, {8, 8, 8}));
    controller->start();
    ASSERT_EQ(controller->faceTimer()->interval(), 1000);
    ASSERT_EQ(controller->options().Zoom, 2);

    QSignalSpy faces(&controller->ticker(), &FaceTicker::worldTimeAdvanced);
    int intervalChanges = 0;
    const auto counting =
        controller->faceTimer()->bindableInterval().addNotifier([&] { ++intervalChanges; });
    controller->refreshSkinMenu();
    entry("Moving")->trigger();

    EXPECT_EQ(controller->options().Zoom, 4);
    EXPECT_EQ(controller->window()->width(), 100);
    EXPECT_EQ(faces.count(), 1);
    EXPECT_EQ(controller->window()->faceView()->presented().width(), 100);
    EXPECT_EQ(intervalChanges, 1);
    EXPECT_EQ(controller->faceTimer()->interval(), 200);
    EXPECT_TRUE(controller->faceTimer()->isActive());
}

TEST_F(SkinMenuTest, MousephobiaFromAStillSkinsDefsRunsTheMechTimer) {
    // The mech timer carries the flight check; it must follow the options the Defs.ini set.
    const QString still = addSkin("Still");
    writeFile(still + "Defs.ini", "[Main]\nMousePhobia=1\n");
    writeFile(still + "mech_0000.bmp", solidBmp(8, 8, {9, 9, 9}));
    controller->refreshSkinMenu();
    entry("Still")->trigger();
    EXPECT_TRUE(controller->options().MousePhobia);
    EXPECT_TRUE(controller->layers().timer(SkinLayer::mech)->isActive());
    EXPECT_FALSE(controller->layers().timer(SkinLayer::glass)->isActive());
    // The real timer, through the event loop: its tick runs the flight check.
    int ticks = 0;
    QObject::connect(&controller->layers(), &LayerAnimator::mechTimerTicked, [&] { ++ticks; });
    EXPECT_TRUE(waitUntil([&] { return ticks > 0; }, 5000));
}

TEST_F(SkinMenuTest, AmpersandInAFolderNameStillFindsItsFiles) {
    addSkin("R&B", "Mask.bmp", 70, 30);
    controller->refreshSkinMenu();
    entry("R&&B")->trigger();
    EXPECT_EQ(controller->model().skinName(), "R&B");
    EXPECT_EQ(controller->skinInUse().mask().width(), 70);
    EXPECT_EQ(controller->options().Skin, "R&B");
    controller->refreshSkinMenu();
    EXPECT_EQ(checked(), QStringList({"R&&B"}));
}

TEST_F(SkinMenuTest, RandomRotatesAmongTheSkins) {
    addSkin("a", "Mask.bmp", 31, 31);
    addSkin("b", "Mask.bmp", 32, 32);
    addSkin("c", "Mask.bmp", 33, 33);
    random.values = {1, 2};
    controller->refreshSkinMenu();
    entry("Random")->trigger();
    EXPECT_EQ(random.asked.back(), 3);
    EXPECT_EQ(controller->model().skinName(), "__random");
    EXPECT_EQ(controller->skinInUse().mask().width(), 32);
    EXPECT_TRUE(controller->skinInUse().rotationTimer()->isActive());
    controller->refreshSkinMenu();
    EXPECT_EQ(checked(), QStringList({"Random"}));

    // A minute later another draw, through the event loop (the minute shortened here).
    controller->skinInUse().rotationTimer()->setInterval(20);
    ASSERT_TRUE(waitUntil([&] { return random.asked.size() == 2; }));
    EXPECT_EQ(controller->skinInUse().mask().width(), 33);
    EXPECT_EQ(random.asked.size(), 2u);
    EXPECT_TRUE(controller->skinInUse().rotationTimer()->isActive());

    // Any other choice stops the rotation.
    entry("a")->trigger();
    EXPECT_FALSE(controller->skinInUse().rotationTimer()->isActive());
    // A tick already on its way draws nothing once Random is no longer checked.
    fireTimer(controller->skinInUse().rotationTimer());
    EXPECT_EQ(random.asked.size(), 2u);
}

TEST_F(SkinMenuTest, RandomWithoutSkinsShowsTheDefaultSkin) {
    writeFile(root() + "Mask.bmp", makeBmp(77, 66, 1, Compression::None, false));
    controller->refreshSkinMenu();
    EXPECT_EQ(captions(), QStringList({"Default", "-", "-", "Random"}));
    entry("Random")->trigger();
    EXPECT_EQ(controller->skinInUse().skinFolder(), root());
    EXPECT_EQ(controller->skinInUse().mask().width(), 77);
    EXPECT_EQ(controller->model().skinName(), "__random");
    EXPECT_TRUE(controller->skinInUse().rotationTimer()->isActive());
}

}  // namespace

namespace {
TEST_F(SkinMenuTest, StartUpAndTheLayerTimersStepTheFrames) {
    writeFile(root() + "mech_0000.bmp", solidBmp(4, 4, {1, 0, 0}));
    writeFile(root() + "mech_0001.bmp", solidBmp(4, 4, {2, 0, 0}));
    writeFile(root() + "points_0000.bmp", solidBmp(4, 4, {9, 0, 0}));
    controller->start();
    EXPECT_EQ(controller->faceTimer()->interval(), 200);
    // Applying the stored skin stepped every layer once (frame 0000); the start-up steps
    // are the second ones: 0001 where there is one, 0000 again for a still layer.
    ASSERT_NE(controller->layers().frame(SkinLayer::mech), nullptr);
    EXPECT_EQ(rgbAt(*controller->layers().frame(SkinLayer::mech), 0, 0).r, 2);
    EXPECT_NE(controller->layers().frame(SkinLayer::points), nullptr);
    EXPECT_EQ(controller->layers().frame(SkinLayer::glass), nullptr);
    EXPECT_EQ(controller->layers().frameNumber(SkinLayer::mech), 1);
    for (SkinLayer l : {SkinLayer::glass, SkinLayer::box, SkinLayer::points})
        EXPECT_EQ(controller->layers().frameNumber(l), 0);
    // The mech timer steps the frames through the event loop.
    const auto nextMechStep = [&] {
        const int before = controller->layers().frameNumber(SkinLayer::mech);
        return waitUntil([&] { return controller->layers().frameNumber(SkinLayer::mech) != before; });
    };
    ASSERT_TRUE(nextMechStep());
    EXPECT_EQ(rgbAt(*controller->layers().frame(SkinLayer::mech), 0, 0).r, 1);
    ASSERT_TRUE(nextMechStep());
    EXPECT_EQ(rgbAt(*controller->layers().frame(SkinLayer::mech), 0, 0).r, 2);
    // A still layer's timer never runs; a stray tick would show frame 0000 again.
    fireTimer(controller->layers().timer(SkinLayer::points));
    EXPECT_EQ(controller->layers().frameNumber(SkinLayer::points), 0);
    // Only a layer with a second frame keeps its timer running; mousephobia keeps the mech timer too.
    EXPECT_TRUE(controller->layers().timer(SkinLayer::mech)->isActive());
    for (SkinLayer still : {SkinLayer::glass, SkinLayer::box, SkinLayer::points})
        EXPECT_FALSE(controller->layers().timer(still)->isActive());
    QFile::remove(root() + "mech_0001.bmp");
    controller->layers().updateTimers(controller->options().MousePhobia);
    EXPECT_FALSE(controller->layers().timer(SkinLayer::mech)->isActive()) << "a still skin";
    controller->model().edit([](ClockOptions& o) { o.MousePhobia = true; });
    EXPECT_TRUE(controller->layers().timer(SkinLayer::mech)->isActive()) << "mousephobia on a still skin";
    writeFile(root() + "Glass_0001.JPG", QByteArray());
    controller->layers().updateTimers(controller->options().MousePhobia);
    EXPECT_TRUE(controller->layers().timer(SkinLayer::glass)->isActive()) << "found in any letter case";
}
}  // namespace
