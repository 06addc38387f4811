#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include "options/ClockModel.h"
#include "options/OptionLayout.h"
#include "ClockUnderTest.h"
#include "ui/ClockWindow.h"
#include "ui/OptionMenu.h"
#include "ui/SkinMenuView.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "window/Transparency.h"
#include "ui/Dialogs.h"

namespace {
QStringList names(const QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) out << a->objectName();
    return out;
}
}  // namespace

TEST(OptionMenu, TopLevelLayoutMatchesTheStoredIndexes) {
    QWidget owner;
    ClockModel model;
    OptionMenu menu(model, &owner);
    const QStringList expected = {
        "ransparency1", "Zoom1", "StayonTop1", "MouseTransparent1", "N1", "Skin1", "Date1", "Name1",
        "N7", "Seconds1", "Arows1", "ShadowedArows1", "ShortArrows1", "hinArrows1", "N8", "Clocks1",
        "Marks1", "Direction1", "N16", "Sound1", "N3", "Autostart1", "N6", "About1", "N15", "IS1",
        "OpenSettings1", "SaveSettings1", "N5", "Exit1"};
    EXPECT_EQ(names(menu.menu()), expected);
    EXPECT_EQ(menu.menu()->defaultAction(), menu.action("IS1"));
    EXPECT_EQ(menu.action("OpenSettings1")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(menu.action("SaveSettings1")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(menu.action("MouseTransparent1")->text(), "Mousephobia (press Ctrl for fearlessness)");

    // Check marks at creation: the model's options.
    for (const char* checked : {"StayonTop1", "Date1", "Name1", "Seconds1", "ShadowedArows1", "Autostart1",
                                "IS1", "NoTransparent1", "Auto1", "Magnifyer1", "N1001", "Labels1", "Disable1"})
        EXPECT_TRUE(menu.action(checked)->isChecked()) << checked;
    for (const char* unchecked : {"MouseTransparent1", "ShortArrows1", "hinArrows1", "Direction1", "N12H",
                                  "Color1", "SkinNative1"})
        EXPECT_FALSE(menu.action(unchecked)->isChecked()) << unchecked;
}

TEST(OptionMenu, SubmenuPositionsCountSeparators) {
    QWidget owner;
    ClockModel model;
    OptionMenu menu(model, &owner);
    struct Row {
        const char* submenu;
        int index;
        const char* name;
    };
    const Row rows[] = {{"ransparency1", 3, "N301"},  {"ransparency1", 11, "Auto1"},
                        {"ransparency1", 13, "Magnifyer1"}, {"Zoom1", 4, "N2001"},
                        {"Clocks1", 4, "N9"},          {"Clocks1", 5, "N708H"},
                        {"Clocks1", 16, "FemalePeriod1"}, {"Marks1", 4, "Quad1"},
                        {"Marks1", 7, "Labels1"},      {"Sound1", 7, "Every3Hours1"},
                        {"Sound1", 9, "OnlyMidday1"},  {"Arows1", 5, "White1"},
                        {"Skin1", 1, "N4"}};
    for (const Row& r : rows) {
        QAction* a = menu.submenuAction(r.submenu, r.index);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->objectName(), r.name);
    }
}

// The menu shows the model by itself: a change from anywhere sets the marks, and a click
// that changes nothing (Qt flips the mark before anyone hears of it) leaves them as the
// model has them.
TEST(OptionMenu, MarksFollowTheModelNotTheClicks) {
    QWidget owner;
    ClockModel model;
    OptionMenu menu(model, &owner);
    QStringList reported;
    QObject::connect(&menu, &OptionMenu::entryTriggered, &menu,
                     [&](const MenuEntry* e, QAction*) { reported << QString::fromLatin1(e->name); });

    model.edit([](ClockOptions& o) {
        o.Zoom = 4;
        o.Date = false;
        o.Clocks = ClockCycle::MarsDay;
    });
    EXPECT_TRUE(menu.action("N2001")->isChecked());
    EXPECT_FALSE(menu.action("N1001")->isChecked());
    EXPECT_FALSE(menu.action("Date1")->isChecked());
    EXPECT_TRUE(menu.action("MarsDay1")->isChecked());

    // Nobody acts on these clicks: the model stays, and so do the marks.
    for (const char* name : {"N2001", "Date1", "Seconds1", "N101"}) menu.action(name)->trigger();
    EXPECT_EQ(reported, (QStringList{"N2001", "Date1", "Seconds1", "N101"}));
    EXPECT_TRUE(menu.action("N2001")->isChecked());
    EXPECT_FALSE(menu.action("Date1")->isChecked());
    EXPECT_TRUE(menu.action("Seconds1")->isChecked());
    EXPECT_FALSE(menu.action("N101")->isChecked());
    EXPECT_TRUE(menu.action("NoTransparent1")->isChecked());
}

// The Zoom submenu ticks the size the window shows, which the screen may make smaller than
// the stored choice; the choice itself stays in the model.
TEST(OptionMenu, TheZoomTickedIsTheOneShown) {
    QWidget owner;
    ClockModel model;
    OptionMenu menu(model, &owner);
    model.edit([](ClockOptions& o) { o.Zoom = 4; });
    model.setZoomShown(2);
    EXPECT_TRUE(menu.action("N1001")->isChecked());
    EXPECT_FALSE(menu.action("N2001")->isChecked());
    EXPECT_EQ(model.options().Zoom, 4);
    model.setZoomShown(-1);
    EXPECT_TRUE(menu.action("N2001")->isChecked());
    EXPECT_FALSE(menu.action("N1001")->isChecked());
}

// The Skin submenu checks the model's skin, whichever way it changes, also after a click on
// the entry already checked; a folder named "Random" is not the rotation.
TEST(SkinMenuView, TheCheckFollowsTheModelsSkin) {
    QMenu skins;
    QAction* byDefault = skins.addAction("Default");
    byDefault->setCheckable(true);
    skins.addSeparator();
    ClockModel model;
    SkinMenuView view(model, &skins, byDefault);
    QStringList chosen;
    QObject::connect(&view, &SkinMenuView::skinChosen, &view, [&](const QString& name) { chosen << name; });
    const auto checked = [&] {
        QStringList out;
        for (QAction* a : skins.actions())
            if (a->isChecked()) out << a->text() + (a->data().toString() == kRandomSkinName ? "*" : "");
        return out;
    };
    EXPECT_EQ(checked(), QStringList{"Default"});
    view.rebuild({{"Beta", {}, {}}, {"Random", {}, {}}}, QIcon());
    EXPECT_EQ(checked(), QStringList{"Default"});

    model.setSkin("Beta", model.options());
    EXPECT_EQ(checked(), QStringList{"Beta"});
    model.setSkin(kRandomSkinName, model.options());
    EXPECT_EQ(checked(), QStringList{"Random*"});
    model.setSkin("Random", model.options());  // stored as the rotation is: "Random"
    EXPECT_EQ(checked(), QStringList{"Random"});

    // Clicks nobody acts on: the skin stays, and so does its check.
    view.entryFor("Random")->trigger();
    view.entryFor("Beta")->trigger();
    byDefault->trigger();
    EXPECT_EQ(chosen, (QStringList{"Random", "Beta"}));
    EXPECT_EQ(checked(), QStringList{"Random"});
    model.setSkin(QString(), model.options());
    EXPECT_EQ(checked(), QStringList{"Default"});
    byDefault->trigger();
    EXPECT_EQ(checked(), QStringList{"Default"});
}

class MenuOnTheClockTest : public ::testing::Test {
protected:
    ClockUnderTest controller;
    QAction* a(const char* name) { return controller.menu()->action(name); }
    QStringList checkedIn(const char* submenu) {
        QStringList out;
        for (QAction* act : controller.menu()->submenu(submenu)->actions())
            if (act->isChecked()) out << act->objectName();
        return out;
    }
};

TEST_F(MenuOnTheClockTest, GroupClicksSelectOneItemAndKeepToggles) {
    controller.triggerMenuEntry("N301");
    controller.triggerMenuEntry("N301");  // a click on the checked item re-applies it
    EXPECT_EQ(controller.options().Transparency, 3);
    EXPECT_EQ(checkedIn("ransparency1"), (QStringList{"N301", "Auto1", "Magnifyer1"}));
    // The same click on the menu itself, where Qt unchecks the entry first: the level is
    // applied again (here over a fade's opacity) and the entry stays checked.
    EXPECT_EQ(controller.window()->opacity(), window::levelOpacity(3));
    controller.window()->setOpacity(255);
    a("N301")->trigger();
    EXPECT_EQ(controller.options().Transparency, 3);
    EXPECT_EQ(controller.window()->opacity(), window::levelOpacity(3));
    EXPECT_EQ(checkedIn("ransparency1"), (QStringList{"N301", "Auto1", "Magnifyer1"}));

    controller.triggerMenuEntry("Line1");
    EXPECT_EQ(controller.options().Marks, MarkStyle::Line);
    EXPECT_EQ(checkedIn("Marks1"), (QStringList{"Line1", "Labels1"}));
    controller.triggerMenuEntry("Labels1");
    EXPECT_EQ(controller.options().Marks, MarkStyle::Line);
    EXPECT_FALSE(controller.options().Labels);
    EXPECT_EQ(checkedIn("Marks1"), QStringList{"Line1"});

    for (const char* chime : {"Every3Hours1", "Every6Hours1"}) {
        controller.triggerMenuEntry(chime);
        EXPECT_EQ(checkedIn("Sound1"), QStringList{chime});
    }
    EXPECT_EQ(controller.options().Sounds, ChimeInterval::Every6Hours);

    controller.triggerMenuEntry("MarsDay1");
    EXPECT_EQ(controller.options().Clocks, ClockCycle::MarsDay);
    EXPECT_EQ(menuEntry("Clocks1").checkedIndex(controller.options()), 9);
    controller.triggerMenuEntry("Sky1");
    EXPECT_EQ(controller.options().Arrows, ArrowColor::Sky);
    EXPECT_EQ(checkedIn("Arows1"), QStringList{"Sky1"});
}

// A click on the checked zoom runs it again: the face takes the zoom's size back.
TEST_F(MenuOnTheClockTest, TheCheckedZoomClickedAgainAppliesItAgain) {
    QTemporaryDir programFolder;
    controller.skinInUse().setProgramFolder(programFolder.path());
    controller.chooseSkin(QString());
    controller.triggerMenuEntry("N1501");
    const QSize zoomed = controller.window()->size();
    ASSERT_FALSE(zoomed.isEmpty());
    controller.window()->resizeFace(20, 20);
    ASSERT_NE(controller.window()->size(), zoomed);
    a("N1501")->trigger();
    EXPECT_EQ(controller.options().Zoom, 3);
    EXPECT_EQ(controller.window()->size(), zoomed);
    EXPECT_EQ(checkedIn("Zoom1"), QStringList{"N1501"});
}

TEST_F(MenuOnTheClockTest, TogglesFlipTheirOptionAndMark) {
    controller.triggerMenuEntry("Direction1");
    EXPECT_TRUE(controller.options().ReverseDirection);
    EXPECT_TRUE(a("Direction1")->isChecked());
    controller.triggerMenuEntry("Seconds1");
    EXPECT_FALSE(controller.options().Seconds);
    EXPECT_FALSE(a("Seconds1")->isChecked());
    int notices = 0;  // turning Mousephobia on shows its notice, which would wait for a person
    Dialogs::setMessageHook([&](const QString&, const QString&) { ++notices; });
    controller.triggerMenuEntry("MouseTransparent1");
    Dialogs::setMessageHook({});
    EXPECT_EQ(controller.options().MousePhobiaClicks, 1);
    EXPECT_TRUE(controller.options().MousePhobia);
    EXPECT_EQ(notices, 1);
}
