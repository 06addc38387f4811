#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include "SkinFixtures.h"
#include "TestSupport.h"
#include "ui/ClockWindow.h"
#include "skins/LayerAnimation.h"
#include "skins/SkinMenu.h"

using namespace fixtures;

namespace {

class SkinMenuTest : public testing::Test {
protected:
    void SetUp() override {
        resetFrameCounters();
        services.programFolder = root();
        services.sound = &sound;
        services.random = &random;
        form = std::make_unique<ClockWindow>(services);
        form->ProgramFolder = root();
        form->SkinFolder = root();
    }
    void TearDown() override { resetFrameCounters(); }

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
    QMenu* skinMenu() const { return form->PopupMenu1()->submenu("Skin1"); }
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
    ClockServices services;
    std::unique_ptr<ClockWindow> form;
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

    form->PopupMenu1Popup();
    EXPECT_EQ(captions(), QStringList({"Default", "-", "alpha", "BadIcon", "Beta", "R&&B", "-", "Random"}));
    EXPECT_EQ(checked(), QStringList({"Default"}));
    EXPECT_FALSE(entry("alpha")->icon().isNull());
    EXPECT_TRUE(entry("BadIcon")->icon().isNull());
    EXPECT_EQ(form->Options.Skin, "Default");

    // Added while the clock runs: listed at the next opening, without a restart.
    addSkin("Gamma");
    form->PopupMenu1Popup();
    EXPECT_EQ(captions(), QStringList({"Default", "-", "alpha", "BadIcon", "Beta", "Gamma", "R&&B", "-", "Random"}));
}

TEST_F(SkinMenuTest, ChoosingASkinAppliesItAtOnce) {
    const QString beta = addSkin("Beta", "MASK.BMP", 60, 44);
    writeFile(beta + "DEFS.INI", "[Zoom]\nValue=4\n[Arrows]\nValue=5\n[Main]\nLeft=10\nRight=50\nTop=4\nBottom=40\n");
    writeFile(beta + "Mech_0000.bmp", solidBmp(8, 8, {9, 9, 9}));
    writeFile(beta + "glass_0001.jpg", solidJpeg(8, 8, {9, 9, 9}));
    form->Cache.add("stale", nullptr);

    form->PopupMenu1Popup();
    entry("Beta")->trigger();
    EXPECT_EQ(form->SkinName, "Beta");
    EXPECT_EQ(form->SkinFolder, beta);
    EXPECT_EQ(form->Options.Skin, "Beta");
    EXPECT_EQ(form->MaskImage.width(), 60);
    EXPECT_EQ(form->width(), 60);  // Zoom 4 is checked but not applied
    EXPECT_EQ(form->height(), 44);
    EXPECT_EQ(form->Options.Zoom, 4);
    EXPECT_TRUE(form->PopupMenu1()->action("N2001")->isChecked());
    EXPECT_EQ(form->Options.Arrows, ArrowColor::White);
    EXPECT_EQ(form->dialRect, (DialRect{10, 4, 50, 40}));
    EXPECT_EQ(form->Timer1.interval(), 200);
    EXPECT_EQ(form->Cache.find("stale"), nullptr);
    // Defs.ini ends with one step of every layer: the first frames are there at once.
    ASSERT_NE(form->MechFrame, nullptr);
    EXPECT_EQ(form->MechFrame->width(), 8);
    EXPECT_EQ(form->GlassFrame, nullptr);  // its sequence starts at 0001
    EXPECT_EQ(sound.lastPath, beta + "bell.wav");
    EXPECT_FALSE(form->Timer7.enabled());

    form->PopupMenu1Popup();
    EXPECT_EQ(checked(), QStringList({"Beta"}));

    // Back to Default: checked at the next opening, the 265 x 265 face without a mask.
    form->clickMenu("Default1");
    EXPECT_EQ(form->SkinName, "");
    EXPECT_EQ(form->SkinFolder, root());
    EXPECT_EQ(form->width(), 265);
    EXPECT_EQ(form->Timer1.interval(), 1000);
    EXPECT_EQ(form->dialRect, DialRect{});  // no Defs.ini: the centred dial, not Beta's
    EXPECT_EQ(form->Options.Arrows, ArrowColor::White);  // the options stay as Beta left them
    form->PopupMenu1Popup();
    EXPECT_EQ(checked(), QStringList({"Default"}));
}

TEST_F(SkinMenuTest, AmpersandInAFolderNameStillFindsItsFiles) {
    addSkin("R&B", "Mask.bmp", 70, 30);
    form->PopupMenu1Popup();
    entry("R&&B")->trigger();
    EXPECT_EQ(form->SkinName, "R&B");
    EXPECT_EQ(form->MaskImage.width(), 70);
    EXPECT_EQ(form->Options.Skin, "R&B");
    form->PopupMenu1Popup();
    EXPECT_EQ(checked(), QStringList({"R&&B"}));
}

TEST_F(SkinMenuTest, RandomRotatesAmongTheSkins) {
    addSkin("a", "Mask.bmp", 31, 31);
    addSkin("b", "Mask.bmp", 32, 32);
    addSkin("c", "Mask.bmp", 33, 33);
    random.values = {1, 2};
    form->PopupMenu1Popup();
    entry("Random")->trigger();
    EXPECT_EQ(random.asked.back(), 3);
    EXPECT_EQ(form->SkinName, "__random");
    EXPECT_EQ(form->MaskImage.width(), 32);
    EXPECT_TRUE(form->Timer7.enabled());
    EXPECT_EQ(form->Options.Skin, "Random");
    form->PopupMenu1Popup();
    EXPECT_EQ(checked(), QStringList({"Random"}));

    form->Timer7.fire();  // 60 s later: another draw
    EXPECT_EQ(form->MaskImage.width(), 33);
    EXPECT_EQ(random.asked.size(), 2u);
    EXPECT_TRUE(form->Timer7.enabled());

    // Any other choice stops the rotation.
    entry("a")->trigger();
    EXPECT_FALSE(form->Timer7.enabled());
    form->Timer7.fire();
    EXPECT_EQ(random.asked.size(), 2u);
}

TEST_F(SkinMenuTest, RandomWithoutSkinsShowsTheDefaultSkin) {
    writeFile(root() + "Mask.bmp", makeBmp(77, 66, 1, Compression::None, false));
    form->PopupMenu1Popup();
    EXPECT_EQ(captions(), QStringList({"Default", "-", "-", "Random"}));
    entry("Random")->trigger();
    EXPECT_EQ(form->SkinFolder, root());
    EXPECT_EQ(form->MaskImage.width(), 77);
    EXPECT_EQ(form->SkinName, "__random");
    EXPECT_TRUE(form->Timer7.enabled());
}

}  // namespace

namespace {
TEST_F(SkinMenuTest, StartUpAndTheLayerTimersStepTheFrames) {
    writeFile(root() + "mech_0000.bmp", solidBmp(4, 4, {1, 0, 0}));
    writeFile(root() + "mech_0001.bmp", solidBmp(4, 4, {2, 0, 0}));
    writeFile(root() + "points_0000.bmp", solidBmp(4, 4, {9, 0, 0}));
    form->FormCreate();
    EXPECT_EQ(form->Timer1.interval(), 200);
    ASSERT_NE(form->MechFrame, nullptr);
    EXPECT_EQ(rgbAt(*form->MechFrame, 0, 0).r, 1);
    EXPECT_NE(form->PointsFrame, nullptr);
    EXPECT_EQ(form->GlassFrame, nullptr);
    for (SkinLayer l : {SkinLayer::mech, SkinLayer::glass, SkinLayer::box, SkinLayer::points})
        EXPECT_EQ(FrameCounter(l), 0);
    form->Timer2.fire();
    EXPECT_EQ(rgbAt(*form->MechFrame, 0, 0).r, 2);
    form->Timer2.fire();
    EXPECT_EQ(rgbAt(*form->MechFrame, 0, 0).r, 1);
    form->Timer5.fire();
    EXPECT_EQ(FrameCounter(SkinLayer::points), 0);
    // Only a layer with a second frame keeps its timer running; mousephobia needs Timer2 too.
    EXPECT_TRUE(form->Timer2.enabled());
    EXPECT_FALSE(form->Timer3.enabled() || form->Timer4.enabled() || form->Timer5.enabled());
    QFile::remove(root() + "mech_0001.bmp");
    form->updateLayerTimers();
    EXPECT_FALSE(form->Timer2.enabled()) << "a still skin";
    form->Options.MousePhobia = true;
    form->updateLayerTimers();
    EXPECT_TRUE(form->Timer2.enabled()) << "mousephobia on a still skin";
    writeFile(root() + "Glass_0001.JPG", QByteArray());
    form->updateLayerTimers();
    EXPECT_TRUE(form->Timer3.enabled()) << "found in any letter case";
}
}  // namespace
