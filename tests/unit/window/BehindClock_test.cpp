#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QStringList>

#include "platform/ScreenSource.h"
#include "window/BehindClock.h"

namespace {
const QColor kClock(200, 0, 0);

// A desktop with our clock on it, as a copy of an X11 screen shows it: the clock where
// it is now, and its old pixels where it was until the windows beneath repaint.
class FakeScreen : public IScreenSource {
public:
    QImage desktop{240, 180, QImage::Format_RGB32};
    QRect clock;          // empty while hidden
    QRect staleClock;     // not yet repainted
    int grabs = 0;

    FakeScreen() {
        for (int y = 0; y < desktop.height(); ++y)
            for (int x = 0; x < desktop.width(); ++x) desktop.setPixel(x, y, qRgb(x, y, 60));
    }
    QImage grab(const QRect& area) override {
        ++grabs;
        QImage shown = desktop.copy();
        QPainter p(&shown);
        p.fillRect(staleClock, kClock);
        p.fillRect(clock, kClock);
        p.end();
        return shown.copy(area);
    }
};

int clockPixels(const Bitmap24& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colourValue(kClock.red(), kClock.green(), kClock.blue());
    return n;
}

bool showsDesktop(const Bitmap24& image, const QImage& desktop, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb d = desktop.pixel(x, y);
            if (image.pixel(x, y) != colourValue(qRed(d), qGreen(d), qBlue(d))) return false;
        }
    return true;
}
}  // namespace

TEST(BehindClock, TheClockNeverAppearsInThePictureAsItMovesAndGrows) {
    FakeScreen screen;
    Bitmap24 image(240, 180);
    BehindClock behind(screen, image);

    QRect at(20, 30, 60, 60);
    behind.beforeShow(at, 0);
    EXPECT_TRUE(showsDesktop(image, screen.desktop, at));
    EXPECT_EQ(behind.lastCopied(), 60 * 60) << "only the area the clock covers";
    screen.clock = at;

    int64_t now = 1000;
    // A drag in small steps, the old place repainting late.
    for (int step = 0; step < 12; ++step) {
        const QRect to = at.translated(9, 4);
        behind.beforeMove(at, to, now);
        screen.staleClock = at;
        screen.clock = to;
        at = to;
        now += 40;
        ASSERT_EQ(clockPixels(image), 0) << "step " << step;
        ASSERT_TRUE(showsDesktop(image, screen.desktop, at)) << "step " << step;
    }

    // Much later the desktop has changed and the clock grows by half its size: the new
    // part shows the desktop of now, the part it already covered keeps the older picture.
    screen.staleClock = {};
    QPainter(&screen.desktop).fillRect(QRect(0, 0, 240, 180), QColor(10, 20, 30));
    now += BehindClock::kSettleMs;
    const QRect grown(at.topLeft(), at.size() * 3 / 2);
    behind.beforeMove(at, grown, now);
    screen.clock = grown;
    EXPECT_EQ(image.pixel(grown.right(), grown.bottom()), colourValue(10, 20, 30));
    EXPECT_NE(image.pixel(at.center().x(), at.center().y()), colourValue(10, 20, 30));
    EXPECT_EQ(clockPixels(image), 0);
}

TEST(BehindClock, HidingAndShowingAgain) {
    FakeScreen screen;
    Bitmap24 image(240, 180);
    BehindClock behind(screen, image);
    const QRect at(100, 50, 60, 60);
    behind.beforeShow(at, 0);
    screen.clock = at;

    // Hidden and shown again at once: the old pixels are still there and are skipped.
    behind.left(screen.clock, 5000);
    screen.staleClock = screen.clock;
    screen.clock = {};
    behind.beforeShow(at, 5100);
    EXPECT_EQ(clockPixels(image), 0);
    // Shown again later: its area is taken anew.
    screen.staleClock = {};
    QPainter(&screen.desktop).fillRect(QRect(0, 0, 240, 180), QColor(1, 1, 1));
    behind.beforeShow(at, 5000 + BehindClock::kSettleMs);
    EXPECT_EQ(image.pixel(130, 80), colourValue(1, 1, 1));
}

TEST(BehindClock, AScreenThatCannotBeReadChangesNothing) {
    struct Blind : IScreenSource {
        QImage grab(const QRect&) override { return {}; }
    } blind;
    Bitmap24 image(50, 40);
    image.fill(9, 8, 7);
    const Bitmap24 before = image;
    BehindClock behind(blind, image);
    behind.beforeShow(QRect(10, 10, 20, 20), 0);
    behind.beforeMove(QRect(10, 10, 20, 20), QRect(30, 25, 20, 20), 20);  // partly off the image
    EXPECT_TRUE(image == before);
}

namespace {
// A desktop that can also be read beneath the clock, as X11 with Composite can: what the
// read returns is the desktop alone, whatever the screen shows.
class LiveScreen : public FakeScreen {
public:
    bool canRead = true;
    bool breaks = false;  // the reading stops working (the display went away)
    int reads = 0;
    bool canReadBeneath(quintptr window) override { return canRead && window == 42; }
    BeneathRead readBeneath(quintptr window, const QRect& area, Bitmap24& image) override {
        if (breaks) return BeneathRead::Unavailable;
        if (window != 42) return BeneathRead::NotNow;
        ++reads;
        const QRect r = area & QRect(0, 0, image.width(), image.height());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb d = desktop.pixel(x, y);
                image.setPixel(x, y, colourValue(qRed(d), qGreen(d), qBlue(d)));
            }
        return BeneathRead::Done;
    }
    QString whyUnavailable() const override { return QStringLiteral("no reading here"); }
};

// The messages of the orvanta.desktop category while it lives.
struct DesktopLog {
    static inline QStringList lines;
    QtMessageHandler previous;
    DesktopLog() {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("orvanta.desktop")) lines << text;
        });
    }
    ~DesktopLog() { qInstallMessageHandler(previous); }
};
}  // namespace

TEST(BehindClock, ReadsLiveUnderAStandingClockAndTakesNoCopies) {
    LiveScreen screen;
    Bitmap24 image(240, 180);
    BehindClock behind(screen, image);
    EXPECT_FALSE(behind.goLive(0)) << "no window yet: nothing decided";
    EXPECT_TRUE(behind.goLive(42));
    const QRect at(100, 50, 60, 60);
    behind.beforeShow(at, 0);
    screen.clock = at;
    behind.beforeMove(at, at.translated(10, 0), 10);
    EXPECT_EQ(screen.grabs, 0) << "live, no copies of the screen are needed";

    // A window opens under the standing clock, and closes again: each tick shows it.
    const QRect lens(110, 60, 40, 40);
    QPainter(&screen.desktop).fillRect(QRect(90, 40, 100, 100), QColor(0, 0, 255));
    behind.refresh(42, lens);
    EXPECT_EQ(image.pixel(130, 80), colourValue(0, 0, 255));
    EXPECT_EQ(image.pixel(100, 50), 0u) << "only the lens area is read";
    QPainter(&screen.desktop).fillRect(QRect(90, 40, 100, 100), QColor(0, 255, 0));
    behind.refresh(42, lens);
    EXPECT_EQ(image.pixel(130, 80), colourValue(0, 255, 0));
    EXPECT_EQ(clockPixels(image), 0);
}

TEST(BehindClock, FallsBackToCopiesAndSaysSoOnce) {
    DesktopLog log;
    for (const bool breaksLater : {false, true}) {
        SCOPED_TRACE(breaksLater ? "the reading breaks later" : "no reading from the start");
        DesktopLog::lines.clear();
        LiveScreen screen;
        screen.canRead = breaksLater;
        Bitmap24 image(240, 180);
        BehindClock behind(screen, image);
        const QRect at(20, 30, 60, 60);
        behind.refresh(42, at);
        screen.breaks = true;
        behind.refresh(42, at);
        behind.refresh(42, at);
        EXPECT_FALSE(behind.live());
        ASSERT_EQ(DesktopLog::lines.size(), 1) << DesktopLog::lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(DesktopLog::lines[0].contains(QStringLiteral("no reading here")));
        // The copies taken before the clock shows and moves take over.
        behind.beforeShow(at, 0);
        EXPECT_GT(screen.grabs, 0);
        EXPECT_TRUE(showsDesktop(image, screen.desktop, at));
    }
}
