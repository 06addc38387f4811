#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "ui/AppIcons.h"
#include "ClockUnderTest.h"
#include "ui/TrayIcon.h"
#include "ui/ClockWindow.h"
#include "ui/OptionMenu.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "window/Transparency.h"

namespace {
struct TrayTest : ::testing::Test {
    QTemporaryDir folder;
    MemoryRegistryStore store;
    std::unique_ptr<ClockUnderTest> controller;
    int menuOpened = 0;

    void SetUp() override {
        ClockServices s;
        s.programFolder = folder.path();
        s.registry = &store;
        controller = std::make_unique<ClockUnderTest>(s);
        controller->start();
        // The icon comes right after the clock's first frame.
        ASSERT_TRUE(waitUntil([&] { return controller->trayIcon() != nullptr; }));
        QObject::connect(controller->menu()->menu(), &QMenu::aboutToShow, [this] { ++menuOpened; });
    }
    void TearDown() override { controller->menu()->menu()->hide(); }
    void press(QSystemTrayIcon::ActivationReason r, QPoint = {}) {
        controller->trayIcon()->activated(r);
        QApplication::processEvents();
    }
};
}  // namespace

TEST_F(TrayTest, IconCarriesTheSundialAndTooltip) {
    ASSERT_TRUE(controller->trayIcon());
    QSystemTrayIcon* icon = controller->trayIcon()->icon();
    // The designed hint first, then where the options are.
    EXPECT_TRUE(icon->toolTip().startsWith(QStringLiteral("Orvanta 2007\n"))) << icon->toolTip().toStdString();
    EXPECT_TRUE(icon->toolTip().contains(QStringLiteral("Right button"))) << icon->toolTip().toStdString();
    const QImage shown = icon->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, AppIcons::imageList()[31].convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(controller->window()->windowIcon().isNull());
}

TEST_F(TrayTest, LeftClicksHideAndShowTheClock) {
    // Start-up ends with the clock shown.
    EXPECT_TRUE(controller->clockShown());
    EXPECT_TRUE(controller->window()->isVisible());
    press(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(controller->clockShown());
    EXPECT_FALSE(controller->window()->isVisible());
    press(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(controller->clockShown());
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(menuOpened, 0);
}

TEST_F(TrayTest, TwoClicksInARowHideAndBringBackTheClock) {
    // The two forms trays report a quick second click in: a second Trigger, or a DoubleClick.
    for (auto second : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        const bool wasShown = controller->clockShown();
        press(QSystemTrayIcon::Trigger);
        EXPECT_EQ(controller->clockShown(), !wasShown) << second;
        press(second);
        EXPECT_EQ(controller->clockShown(), wasShown) << second;
        EXPECT_EQ(controller->window()->isVisible(), wasShown) << second;
    }
}

TEST_F(TrayTest, TheClockShownAgainGoesBackToItsPlaceUntilTheUserTakesIt) {
    ClockWindow* clock = controller->window();
    const QPoint place(120, 90);
    clock->move(place.x(), place.y());
    press(QSystemTrayIcon::Trigger);
    // The tray's own button is still down as the clock maps (a busy machine reads its release
    // later): that press is not the user's on the clock.
    QWidget tray;
    tray.setGeometry(600, 10, 20, 20);
    tray.show();
    QTest::mousePress(&tray, Qt::LeftButton);
    press(QSystemTrayIcon::Trigger);
    QWindow* handle = clock->windowHandle();
    ASSERT_TRUE(waitUntil([&] { return handle->isExposed(); }));
    // A window manager pulls it elsewhere, twice: it goes back each time.
    for (QPoint pulled : {QPoint(120, 40), QPoint(0, 0)}) {
        handle->setPosition(pulled);
        EXPECT_TRUE(waitUntil([&] { return clock->pos() == place; })) << clock->pos().x() << "," << clock->pos().y();
    }
    QTest::mouseRelease(&tray, Qt::LeftButton);
    // The user presses on the face and drags it: that place is theirs.
    QTest::mousePress(clock->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    handle->setPosition(QPoint(300, 300));
    QApplication::processEvents();
    EXPECT_FALSE(waitUntil([&] { return clock->pos() == place; }, 300));
    QTest::mouseRelease(clock->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(TrayTest, TheOptionMenuIsTheIconsOwnMenu) {
    // A StatusNotifier host asks the item for this menu; an XEmbed tray's right button opens
    // it through Qt (end-to-end: test_tray_icon, test_desktops).
    EXPECT_EQ(controller->trayIcon()->icon()->contextMenu(), controller->menu()->menu());
    // The right button's report opens no second menu of ours, nor does the middle button.
    press(QSystemTrayIcon::Trigger);  // hide the clock first
    for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick}) {
        press(reason, QPoint(300, 200));
        EXPECT_FALSE(controller->menu()->menu()->isVisible()) << reason;
        EXPECT_EQ(menuOpened, 0) << reason;
        EXPECT_FALSE(controller->clockShown()) << reason;
    }
}

TEST(AppIconsTest, ImageListHoldsThirtyOneHuesAndTheSundial) {
    const auto& list = AppIcons::imageList();
    ASSERT_EQ(list.size(), 32u);
    QSet<QRgb> centres;
    for (int i = 0; i < 31; ++i) {
        ASSERT_EQ(list[static_cast<size_t>(i)].size(), QSize(32, 32));
        // The face colour beside the centre, away from the hands.
        centres.insert(list[static_cast<size_t>(i)].pixel(10, 22));
    }
    EXPECT_EQ(centres.size(), 31);
    const QImage dial = list[31];
    EXPECT_EQ(qAlpha(dial.pixel(0, 0)), 0);  // transparent around the sundial
    EXPECT_EQ(qAlpha(dial.pixel(16, 18)), 255);
}
