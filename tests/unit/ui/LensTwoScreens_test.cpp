/*
 * Starts a clock on the second of two screens and checks that the part of the desktop image its
 * magnifier samples shows that screen's colour. A fake screen source colours each pixel by its
 * desktop x alone, so a sample taken from the wrong screen shows up as a wrong colour. The test
 * runs once with live reads and once with grabbed pictures, then counts the pixels in the sampled
 * area that are not red.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include "face/FaceComposer.h"
#include "platform/Bitmap24.h"
#include "platform/RegistryStore.h"
#include "platform/ScreenSource.h"
#include "skins/SkinInUse.h"
#include "ClockUnderTest.h"
#include "ui/ClockWindow.h"
#include "TestSupport.h"

// Runs with two screens side by side (tests/CMakeLists.txt gives the offscreen platform a
// second one); skipped with one.
namespace {
// A desktop white on the first screen and red on the second, read either way.
class TwoColourDesktop : public IScreenSource {
public:
    explicit TwoColourDesktop(bool live) : live_(live) {}
    // The border is exclusive on the white side: x = 1023 is white, x = 1024 is red.
    static QRgb at(int x) { return x < 1024 ? qRgb(255, 255, 255) : qRgb(255, 0, 0); }

    QImage grab(const QRect& area) override {
        QImage img(area.size(), QImage::Format_RGB32);
        // The picture starts at its own 0, so area.left() is added to get back to desktop x:
        // column 0 of an area starting at 1400 asks for at(1400), which is red.
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) img.setPixel(x, y, at(area.left() + x));
        return img;
    }
    bool canReadBeneath(quintptr) override { return live_; }
    BeneathRead readBeneath(quintptr, const QRect& area, Bitmap24& image) override {
        // Desktop coordinates index the image directly here, unlike in grab, so the area is
        // clipped to the image first; with no overlap the loops write nothing.
        const QRect r = area & QRect(0, 0, image.width(), image.height());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = at(x);
                image.setPixel(x, y, colourValue(qRed(c), qGreen(c), qBlue(c)));
            }
        ++reads;
        return BeneathRead::Done;
    }
    int reads = 0;

private:
    bool live_;
};
}  // namespace

// A clock on the second screen magnifies what lies behind it there, live or from pictures.
TEST(LensOnTwoScreens, TheClockOnTheSecondScreenReadsItsOwnScreen) {
    if (QGuiApplication::screens().size() < 2) {
        // With the variable set, a missing second screen fails the test instead of quietly
        // skipping it.
        ASSERT_FALSE(qEnvironmentVariableIsSet("ORVANTA_TWO_SCREENS")) << "the platform was to give two screens";
        GTEST_SKIP() << "needs two screens";
    }
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live" : "pictures");
        QTemporaryDir folder;  // no skin: a square clock
        MemoryRegistryStore settings;
        settings.writeInteger("InfoSet", 0);
        settings.writeInteger("Main25", 0);
        settings.writeInteger("Left", 1400);
        settings.writeInteger("Top", 300);
        TwoColourDesktop desktop(live);
        ClockServices services;
        services.programFolder = folder.path();
        services.registry = &settings;
        services.screen = &desktop;
        // The services hold plain pointers to settings and desktop, which are declared earlier and
        // so outlive the controller.
        ClockUnderTest controller(services);
        controller.model().edit([](ClockOptions& o) { o.Magnifyer = true; });
        controller.start();
        ASSERT_TRUE(waitUntil([&] { return controller.window()->isVisible(); }));
        controller.onFaceTick();
        const WindowRect window = controller.window()->geometry();
        ASSERT_GE(window.left, 1024) << "the clock is on the second screen";
        // The read count proves which route ran: above zero when live, exactly zero with pictures.
        EXPECT_EQ(live, desktop.reads > 0);

        const Bitmap24& image = controller.screenImage();
        EXPECT_EQ(image.width(), 2048);
        const QRect area = magnifierSourceArea(
            window, QSize(controller.skinInUse().mask().width(), controller.skinInUse().mask().height()),
            QSize(image.width(), image.height()));
        // An empty area would leave notRed at 0 and let the colour check pass without looking at a
        // pixel.
        ASSERT_FALSE(area.isEmpty());
        int notRed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) notRed += image.pixel(x, y) != colourValue(255, 0, 0);
        EXPECT_EQ(notRed, 0) << "of " << area.width() * area.height() << " pixels at " << area.left() << ","
                             << area.top();
    }
}
