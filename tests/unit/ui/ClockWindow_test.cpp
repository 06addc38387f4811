#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ui/FaceView.h"
#include "ClockUnderTest.h"
#include "ui/ClockWindow.h"
#include "ui/OptionMenu.h"
#include <QMenu>
#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "window/Transparency.h"
#include "TestSupport.h"
#include "ui/Dialogs.h"
#include "platform/ScreenSource.h"
#include "window/MousePhobia.h"
#include "window/Transparency.h"

namespace {
// Counts the face ticks: each one reads the time once.
class CountingClock : public IClock {
public:
    mutable int reads = 0;
    LocalDateTime now() const override {
        ++reads;
        return {2024, 5, 1, 12, 0, 0};
    }
};

class PlainScreen : public IScreenSource {
public:
    QImage grab(const QRect& area) override {
        QImage img(area.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        return img;
    }
};

struct ClockWindowTest : ::testing::Test {
    QTemporaryDir folder;
    CountingClock clock;
    PlainScreen screen;
    std::unique_ptr<ClockUnderTest> controller;

    void SetUp() override {
        ClockServices services;
        services.clock = &clock;
        services.screen = &screen;
        services.programFolder = folder.path();
        controller = std::make_unique<ClockUnderTest>(services);
        controller->start();
    }
    void TearDown() override { Dialogs::setMessageHook({}); }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* box = controller->window()->faceView();
        QMouseEvent e(type, QPointF(at), QPointF(box->mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &e);
    }
};
}  // namespace

// Shift+F10 opens the option menu as the Menu key does; the face tells screen readers what it shows.
TEST_F(ClockWindowTest, ShiftF10OpensTheMenuAndTheFaceHasAName) {
    ClockWindow* w = controller->window();
    QSignalSpy asked(w, &ClockWindow::menuRequested);
    QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toPoint(), w->mapToGlobal(w->rect().center()));
    EXPECT_TRUE(waitUntil([&] { return controller->menu()->menu()->isVisible(); }));
    controller->menu()->menu()->hide();
    QTest::keyClick(w, Qt::Key_F10);
    EXPECT_EQ(asked.count(), 1) << "F10 alone is not the menu key";

    controller->onFaceTick();
    // The reading itself is tested with the world time; here: the face carries it.
    const QString name = w->faceView()->accessibleName();
    EXPECT_TRUE(QRegularExpression("^Orvanta clock face: ([1-9]|1[0-2]):[0-5][0-9](:[0-5][0-9])? on a dial of 12 divisions$")
                    .match(name)
                    .hasMatch())
        << name.toStdString();
}

TEST_F(ClockWindowTest, ZoomEntriesSizeTheWindowAndKeepItOnScreen) {
    controller->triggerMenuEntry("N751");
    EXPECT_EQ(controller->window()->geometry(), (WindowRect{controller->window()->x(), controller->window()->y(), 176, 176}));
    controller->window()->move(600, 400);
    controller->triggerMenuEntry("N2001");
    const WindowRect r = controller->window()->geometry();
    const WindowRect s = controller->window()->screenFor(r);
    EXPECT_EQ(r.width, 530);
    EXPECT_TRUE(r.left >= 0 && r.right() <= s.width && r.top >= 0 && r.bottom() <= s.height)
        << r.left << "," << r.top << " on " << s.width << "x" << s.height;
    EXPECT_EQ(controller->options().Zoom, 4);
    EXPECT_TRUE(controller->menu()->action("N2001")->isChecked());
    EXPECT_FALSE(controller->menu()->action("N751")->isChecked());
}

TEST_F(ClockWindowTest, LevelEntriesSetTheOpacityAtOnce) {
    const struct {
        const char* entry;
        int alpha;
    } rows[] = {{"N301", 180}, {"N901", 25}, {"NoTransparent1", 255}};
    for (const auto& r : rows) {
        controller->triggerMenuEntry(r.entry);
        EXPECT_EQ(controller->window()->opacity(), r.alpha) << r.entry;
        EXPECT_NEAR(controller->window()->windowOpacity(), r.alpha / 255.0, 0.002) << r.entry;
    }
    EXPECT_TRUE(controller->menu()->action("Auto1")->isChecked()) << "Auto keeps its mark";
}

TEST_F(ClockWindowTest, PointerLeavingAndEnteringTheFaceDrivesTheFade) {
    controller->triggerMenuEntry("N501");
    controller->window()->move(300, 200);  // away from the pointer, so a leave is a real one
    // The enter the window system queued when the clock showed under the pointer comes first.
    QTest::qWait(100);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(controller->window()->faceView(), &enter);
    EXPECT_TRUE(controller->fade().fading());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(controller->window()->faceView(), &leave);
    EXPECT_TRUE(controller->fade().delayTimer()->isActive());
    // Three seconds later, through the event loop; the fade-out's first step is 15 ms away.
    QTimer* delay = controller->fade().delayTimer();
    ASSERT_TRUE(waitUntil([&] { return !delay->isActive(); }));
    EXPECT_EQ(controller->window()->opacity(), 255) << "the fade-out starts from opaque";
    EXPECT_EQ(controller->fade().fadeTarget(), 127);
}

// The checked level is what the window shows: Auto switched off after it made the clock
// opaque under the pointer brings the level back at once, and no delay left behind fades it.
TEST_F(ClockWindowTest, SwitchingAutoOffShowsTheCheckedLevel) {
    controller->triggerMenuEntry("N301");
    ASSERT_EQ(controller->window()->opacity(), 180);
    controller->window()->move(300, 200);
    QTest::qWait(100);  // the enter queued when the clock showed under the pointer
    for (bool midFade : {false, true}) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(controller->window()->faceView(), &enter);
        if (!midFade) {
            ASSERT_TRUE(waitUntil([&] { return controller->window()->opacity() == 255; }));
        }
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(controller->window()->faceView(), &leave);
        ASSERT_TRUE(controller->menu()->action("Auto1")->isChecked());
        controller->triggerMenuEntry("Auto1");
        EXPECT_FALSE(controller->options().AutoTransparency);
        EXPECT_EQ(controller->window()->opacity(), 180) << "mid-fade " << midFade;
        EXPECT_FALSE(controller->fade().fading()) << "mid-fade " << midFade;
        EXPECT_FALSE(controller->fade().delayTimer()->isActive()) << "mid-fade " << midFade;
        EXPECT_TRUE(controller->menu()->action("N301")->isChecked());
        controller->triggerMenuEntry("Auto1");  // on again for the next round
    }
}

TEST_F(ClockWindowTest, AnyButtonDragsAndEachStepRecomposesWithTheMagnifier) {
    for (bool magnifier : {true, false}) {
        controller->model().edit([magnifier](ClockOptions& o) { o.Magnifyer = magnifier; });
        controller->window()->move(200, 150);
        mouse(QEvent::MouseButtonPress, {50, 40}, Qt::RightButton, Qt::RightButton);
        // The drag shows itself by the pointer's shape.
        EXPECT_EQ(controller->window()->faceView()->cursor().shape(), Qt::SizeAllCursor);
        // The clock is read a fixed number of times by every face tick.
        int before = clock.reads;
        controller->onFaceTick();
        const int readsPerTick = clock.reads - before;
        ASSERT_GT(readsPerTick, 0);
        before = clock.reads;
        mouse(QEvent::MouseMove, {60, 45}, Qt::NoButton, Qt::RightButton);
        // Face coordinates: the window has moved under the pointer.
        mouse(QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::RightButton);
        EXPECT_EQ(controller->window()->x(), 220);
        EXPECT_EQ(controller->window()->y(), 155);
        EXPECT_EQ(clock.reads - before, magnifier ? 2 * readsPerTick : 0);
        mouse(QEvent::MouseButtonRelease, {70, 40}, Qt::RightButton, Qt::NoButton);
        EXPECT_NE(controller->window()->faceView()->cursor().shape(), Qt::SizeAllCursor);
        mouse(QEvent::MouseMove, {90, 90}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(controller->window()->x(), 220) << "no drag after the release";
    }
}

TEST_F(ClockWindowTest, TheMousephobiaNoticeShowsOnClicksOneThreeAndFive) {
    std::vector<int> shownAt;
    Dialogs::setMessageHook([&](const QString& title, const QString& text) {
        EXPECT_EQ(title, "Orvanta 2007");
        EXPECT_EQ(text, window::mousePhobiaNotice());
        shownAt.push_back(controller->options().MousePhobiaClicks);
    });
    // The stored count starts at 1 on a first start, so clicks 1, 3 and 5 make it 2, 4 and 6.
    ASSERT_EQ(controller->options().MousePhobiaClicks, 1);
    for (int i = 0; i < 9; ++i) controller->triggerMenuEntry("MouseTransparent1");
    EXPECT_EQ(shownAt, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(controller->options().MousePhobiaClicks, 10);
    EXPECT_TRUE(controller->options().MousePhobia);
    EXPECT_EQ(window::mousePhobiaNotice(),
              "You are entered in Mousephobia Mode.\nFor use Normal (Fearlessness) Mode please use mouse with Ctrl key!");
}
