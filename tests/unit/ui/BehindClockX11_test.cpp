#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include "face/FaceComposer.h"
#include "ClockUnderTest.h"
#include "ui/ClockWindow.h"
#include "ui/OptionMenu.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "window/Transparency.h"
#include "window/WindowGeometry.h"
#include "platform/ScreenSource.h"

// Runs on a real X server only (tests/e2e/test_window_magnifier_grab.py starts one);
// the offscreen platform has no screen to copy.
namespace {
void pump(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

// Pixels of the picture the lens reads that are not the plain desktop of the test server.
int notDesktop(const ClockUnderTest& controller, uint32_t desktop) {
    const Bitmap24& image = controller.screenImage();
    const QRect r = magnifierSourceArea(controller.window()->geometry(),
                                        QSize(controller.skinInUse().mask().width(), controller.skinInUse().mask().height()),
                                        QSize(image.width(), image.height()));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) != desktop;
    return n;
}
}  // namespace

TEST(BehindClockOnX11, TheClockNeverAppearsBehindItself) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    // The test server's desktop is one colour (white, or a compositing manager's grey).
    QtScreenSource source;
    const QImage corner = source.grab(QRect(0, 0, 1, 1));
    ASSERT_FALSE(corner.isNull());
    const QRgb c = corner.pixel(0, 0);
    const uint32_t desktop = colourValue(qRed(c), qGreen(c), qBlue(c));
    ASSERT_NE(desktop, colourValue(0, 0, 0));

    QTemporaryDir folder;  // no skin: a black square clock
    MemoryRegistryStore settings;  // no information window over the plain desktop
    settings.writeInteger("InfoSet", 0);
    settings.writeInteger("Main25", 0);
    ClockServices services;
    services.programFolder = folder.path();
    services.registry = &settings;
    ClockUnderTest controller(services);
    controller.model().edit([](ClockOptions& o) { o.Magnifyer = true; });
    controller.start();
    pump(500);
    ASSERT_TRUE(controller.window()->isVisible());
    ASSERT_EQ(controller.screenImage().width(), QGuiApplication::primaryScreen()->size().width());

    // A drag in steps, each recomposing the face at once, then ticks after a pause.
    for (int step = 0; step < 15; ++step) {
        controller.window()->move(controller.window()->x() + 23, controller.window()->y() + 11);
        controller.onFaceTick();
        ASSERT_EQ(notDesktop(controller, desktop), 0) << "step " << step;
        pump(step % 5 == 0 ? 300 : 20);
    }
    // A glide, as a flight makes it, and a hide and show through the tray.
    window::glideTo(*controller.window(), 600, 400);
    controller.onFaceTick();
    pump(800);
    controller.onFaceTick();
    controller.toggleClockShown();
    pump(100);
    controller.toggleClockShown();
    pump(300);
    controller.onFaceTick();
    EXPECT_EQ(notDesktop(controller, desktop), 0)
        << "the clock's black face got into the picture";
    // Twice the size: the new part is taken before the clock covers it.
    controller.triggerMenuEntry("N2001");
    pump(300);
    controller.onFaceTick();
    EXPECT_EQ(notDesktop(controller, desktop), 0) << "after growing";
    controller.shutdown();
}
