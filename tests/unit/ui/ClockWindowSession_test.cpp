#include <gtest/gtest.h>

#include <QWindow>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "platform/DesktopSession.h"
#include "ui/ClockWindow.h"
#include "ui/FaceView.h"

// The clock window asks the desktop session what the session is and hands it the window
// work; a fake session stands for an X11 or Wayland desktop under the offscreen platform.
namespace {

class FakeSession : public IDesktopSession {
public:
    explicit FakeSession(Kind kind) : kind_(kind) {}

    Kind kind() const override { return kind_; }
    bool windowManagerRuns() override { return kind_ != Kind::Other; }
    bool compositorRunning() override { return compositor; }
    void prepareShow(QWindow* window, bool keepAbove) override {
        shows.push_back({window != nullptr, keepAbove, window && window->isVisible()});
    }
    bool setDeviceShape(QWindow*, const std::vector<QRect>& rects) override {
        ++shapes;
        lastShape = rects;
        return kind_ == Kind::X11;
    }
    bool startSystemMove(QWindow*) override {
        ++moves;
        return kind_ == Kind::Wayland;
    }
    void whenWithdrawn(QWindow*, int timeoutMs, QObject*, std::function<void()> then) override {
        waitedAtMost = timeoutMs;
        pending.push_back(std::move(then));
    }
    void flush() override { ++flushes; }
    void sync() override {}
    void beep() override {}

    // The window manager lets the window go: what waited for it runs.
    void withdraw() {
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& then : waiting) then();
    }

    struct Show {
        bool window;
        bool keepAbove;
        bool alreadyMapped;
    };
    bool compositor = false;
    std::vector<Show> shows;
    std::vector<std::function<void()>> pending;
    int waitedAtMost = 0;
    int shapes = 0, moves = 0, flushes = 0;
    std::vector<QRect> lastShape;

private:
    Kind kind_;
};

}  // namespace

// X11: the clock stacks itself (no Qt flag, which would make a new native window), and every
// show hands the session the hints with the current Stay on Top, before the map.
TEST(ClockWindowSession, OnX11EveryShowAsksForTheHintsBeforeTheMap) {
    FakeSession session(IDesktopSession::Kind::X11);
    ClockWindow w(nullptr, &session);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.faceView()->holesTransparent());
    w.show();
    ASSERT_EQ(session.shows.size(), 1u);
    EXPECT_TRUE(session.shows[0].window);
    EXPECT_TRUE(session.shows[0].keepAbove);
    EXPECT_FALSE(session.shows[0].alreadyMapped);
    w.hide();
    w.show();
    ASSERT_EQ(session.shows.size(), 2u);
    EXPECT_TRUE(session.shows[1].keepAbove);

    // A fade step is sent to the display at once.
    const int flushes = session.flushes;
    w.setOpacity(100);
    EXPECT_GT(session.flushes, flushes);
}

// Stay on Top on X11 maps the same window again once the window manager has let it go; the
// GUI thread is not held meanwhile, and the new map carries the new state.
TEST(ClockWindowSession, StayOnTopRemapsOnceTheWindowIsWithdrawnWithoutBlocking) {
    FakeSession session(IDesktopSession::Kind::X11);
    ClockWindow w(nullptr, &session);
    w.show();
    const WId native = w.winId();

    w.setStayOnTop(false);
    // Returned before the window manager answered: hidden, waiting, at most half a second.
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(session.pending.size(), 1u);
    EXPECT_EQ(session.waitedAtMost, 500);
    EXPECT_EQ(session.shows.size(), 1u);

    session.withdraw();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(session.shows.size(), 2u);
    EXPECT_FALSE(session.shows[1].keepAbove);
    EXPECT_EQ(w.winId(), native) << "the same native window, with its hints and the lens's source";

    // Turned on and off again while it waits: one map, with the last state.
    w.setStayOnTop(true);
    w.setStayOnTop(false);
    EXPECT_EQ(session.pending.size(), 1u);
    session.withdraw();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(session.shows.size(), 3u);
    EXPECT_FALSE(session.shows[2].keepAbove);
}

// A hide (the tray icon) or a show of somebody else's while the re-map waits wins over it.
TEST(ClockWindowSession, AHideOrShowWhileTheRemapWaitsWins) {
    FakeSession session(IDesktopSession::Kind::X11);
    ClockWindow w(nullptr, &session);
    w.show();
    w.setStayOnTop(false);
    w.hide();
    session.withdraw();
    EXPECT_FALSE(w.isVisible()) << "the clock hidden through the tray came back";
    EXPECT_EQ(session.shows.size(), 1u);

    w.show();
    w.setStayOnTop(true);
    w.show();
    const size_t shows = session.shows.size();
    session.withdraw();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(session.shows.size(), shows) << "shown twice";
}

// Wayland: Qt's flag keeps the clock above, the holes are transparent pixels, the compositor
// moves the window; no X shape is asked for.
TEST(ClockWindowSession, OnWaylandQtStacksAndTheCompositorMoves) {
    FakeSession session(IDesktopSession::Kind::Wayland);
    ClockWindow w(nullptr, &session);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.faceView()->holesTransparent());
    EXPECT_TRUE(w.testAttribute(Qt::WA_TranslucentBackground));
    w.show();
    EXPECT_TRUE(w.startCompositorMove());
    EXPECT_EQ(session.moves, 1);

    w.setStayOnTop(false);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(session.pending.empty());

    Bitmap24 face(40, 40);
    face.fill(255, 255, 255);
    w.present(face);
    EXPECT_EQ(session.shapes, 0);
}

// The outline: on X11 the device-pixel shape goes to the session (and no Qt mask is set);
// the alpha edge only while a compositor runs when the window starts.
TEST(ClockWindowSession, OnX11TheShapeIsCutThroughTheSession) {
    for (const bool compositor : {false, true}) {
        SCOPED_TRACE(compositor ? "with a compositor" : "without a compositor");
        FakeSession session(IDesktopSession::Kind::X11);
        session.compositor = compositor;
        ClockWindow w(nullptr, &session);
        EXPECT_EQ(w.faceView()->holesTransparent(), compositor);
        w.resizeFace(40, 40);
        w.show();
        Bitmap24 face(40, 40);
        face.fill(255, 255, 255);
        face.setPixel(0, 0, kKeyColour);  // one hole
        w.present(face);
        EXPECT_GE(session.shapes, 1);
        EXPECT_FALSE(session.lastShape.empty());
        EXPECT_TRUE(w.mask().isEmpty());
    }
}
