#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "TestSupport.h"
#include "platform/Bitmap24.h"
#include "platform/X11ScreenSource.h"

// Runs on a real X server only (tests/e2e/test_window_magnifier_grab.py starts one, without
// and with a compositing manager); the offscreen platform has no windows to read.
namespace {

class Plain : public QWidget {
public:
    Plain(QColor colour, QRect at, bool translucent = false) : colour_(colour) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        if (translucent) setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(at);
    }

    void setColour(QColor colour) {
        colour_ = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), colour_);
    }

private:
    QColor colour_;
};

// How many pixels of `r` in the picture have colour `c` (within a step of rounding).
int count(const Bitmap24& image, const QRect& r, QColor c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const uint32_t p = image.pixel(x, y);
            n += std::abs(int(p & 0xFF) - c.red()) <= 1 && std::abs(int((p >> 8) & 0xFF) - c.green()) <= 1 &&
                 std::abs(int(p >> 16) - c.blue()) <= 1;
        }
    return n;
}

}  // namespace

TEST(X11ScreenSourceOnX11, ReadsTheWindowsBeneathOursAsTheyAreNow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const QRect area(200, 150, 120, 120);
    const int all = area.width() * area.height();
    X11ScreenSource source;
    Bitmap24 image(QGuiApplication::primaryScreen()->size().width(), QGuiApplication::primaryScreen()->size().height());
    const auto read = [&](QWidget& ours) {
        QCoreApplication::processEvents();
        return source.readBeneath(ours.winId(), area, image);
    };

    Plain red(Qt::red, QRect(150, 100, 250, 250));
    red.show();
    Plain ours(Qt::black, area.adjusted(-10, -10, 10, 10));  // stands for the clock
    ASSERT_TRUE(source.canReadBeneath(ours.winId())) << source.whyUnavailable().toStdString();
    ours.show();
    Plain above(Qt::green, QRect(260, 210, 200, 200));  // over ours: never in the picture
    above.show();
    ASSERT_TRUE(waitUntil([&] { return read(ours) == BeneathRead::Done && count(image, area, Qt::red) == all; }, 5000))
        << count(image, area, Qt::red) << " red of " << all;

    // Nothing changed: the next reading asks the server for nothing. The window beneath
    // paints itself anew in another colour: the reading follows.
    EXPECT_TRUE(waitUntil([&] { return read(ours) == BeneathRead::Done && source.lastFetched().requests == 0; }, 5000));
    red.setColour(Qt::magenta);
    ASSERT_TRUE(waitUntil([&] { return read(ours) == BeneathRead::Done && count(image, area, Qt::magenta) == all; }, 5000))
        << count(image, area, Qt::magenta) << " magenta of " << all;
    red.setColour(Qt::red);
    ASSERT_TRUE(waitUntil([&] { return read(ours) == BeneathRead::Done && count(image, area, Qt::red) == all; }, 5000));

    // The window beneath shrinks to its left half: the rest shows the desktop.
    red.setGeometry(150, 100, 110, 250);
    ASSERT_TRUE(waitUntil([&] { return read(ours) == BeneathRead::Done && count(image, area, Qt::red) == 60 * 120; }, 5000))
        << count(image, area, Qt::red);
    const uint32_t desktop = image.pixel(area.right(), area.bottom());
    EXPECT_NE(desktop, colourValue(0, 0, 0)) << "our own black face is in the picture";
    EXPECT_NE(desktop, colourValue(0, 255, 0)) << "the window above ours is in the picture";

    // A translucent window beneath lays half of its blue over the red.
    Plain glass(QColor(0, 0, 255, 128), QRect(150, 100, 110, 250), true);
    glass.show();
    ours.raise();
    above.raise();
    const auto blended = [&] {
        const uint32_t p = image.pixel(area.left() + 5, area.top() + 5);
        return (p & 0xFF) > 100 && (p & 0xFF) < 150 && (p >> 16) > 100;
    };
    EXPECT_TRUE(waitUntil([&] { return read(ours) == BeneathRead::Done && blended(); }, 5000))
        << std::hex << image.pixel(area.left() + 5, area.top() + 5);
    glass.hide();

    // Both hidden, they leave only the desktop; shown again, the red one is back.
    red.hide();
    const QColor plain(int(desktop & 0xFF), int((desktop >> 8) & 0xFF), int(desktop >> 16));
    EXPECT_TRUE(waitUntil([&] { return read(ours) == BeneathRead::Done && count(image, area, plain) == all; }, 5000))
        << count(image, area, plain) << " of " << all << " show the desktop";
    red.show();
    ours.raise();
    above.raise();
    EXPECT_TRUE(waitUntil([&] { return read(ours) == BeneathRead::Done && count(image, area, Qt::red) == 60 * 120; }, 5000));
    EXPECT_EQ(count(image, area, Qt::black), 0);
    EXPECT_EQ(count(image, area, Qt::green), 0);
    EXPECT_GT(source.lastFetched().windows, 0);
}
