/*
 * Sends made-up mouse, enter and leave events to a LinkLabel and counts the signals it emits. The
 * click test replays a table of press and release sequences, each on a new label, and compares the
 * number of clicks with the expected one. The second test passes the pointer over a label without
 * pressing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include "ui/LinkLabel.h"

namespace {
// One mouse event to replay; the position is relative to the label's top left corner.
struct MouseStep {
    QEvent::Type type;
    Qt::MouseButton button;
    QPointF at;
};

void send(QWidget* w, const MouseStep& step) {
    // Qt reports the buttons held after the event, so a press includes its own button and a
    // release of the sole button leaves none.
    const Qt::MouseButtons held = step.type == QEvent::MouseButtonPress ? Qt::MouseButtons(step.button) : Qt::NoButton;
    QMouseEvent e(step.type, step.at, w->mapToGlobal(step.at), step.button, held, {});
    // sendEvent delivers before it returns, so the event can live on the stack and the signal
    // counts are ready at once.
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(LinkLabel, ClickIsALeftPressAndReleaseOnTheLabel) {
    // The label is resized to 120 by 20 below, which puts (2, 2) on it and (-5, -5) beyond its top
    // left corner.
    const QPointF inside(2, 2), outside(-5, -5);
    const auto press = [](Qt::MouseButton b, QPointF at) { return MouseStep{QEvent::MouseButtonPress, b, at}; };
    const auto release = [](Qt::MouseButton b, QPointF at) { return MouseStep{QEvent::MouseButtonRelease, b, at}; };
    const struct {
        const char* name;
        std::vector<MouseStep> steps;
        int clicks;
    } cases[] = {
        {"left press and release", {press(Qt::LeftButton, inside), release(Qt::LeftButton, inside)}, 1},
        {"two clicks",
         {press(Qt::LeftButton, inside), release(Qt::LeftButton, inside), press(Qt::LeftButton, inside),
          release(Qt::LeftButton, inside)},
         2},
        {"released off the label", {press(Qt::LeftButton, inside), release(Qt::LeftButton, outside)}, 0},
        {"right button", {press(Qt::RightButton, inside), release(Qt::RightButton, inside)}, 0},
        {"release without a press", {release(Qt::LeftButton, inside)}, 0},
        {"right press, left release", {press(Qt::RightButton, inside), release(Qt::LeftButton, inside)}, 0},
        {"one press, released twice",
         {press(Qt::LeftButton, inside), release(Qt::LeftButton, inside), release(Qt::LeftButton, inside)},
         1},
    };
    for (const auto& c : cases) {
        // A new label for each case keeps a press left unfinished in one row from pairing with a
        // release in the next.
        LinkLabel label(QStringLiteral("https://example.org/"));
        label.resize(120, 20);
        QSignalSpy clicked(&label, &LinkLabel::clicked);
        for (const MouseStep& step : c.steps) send(&label, step);
        EXPECT_EQ(clicked.count(), c.clicks) << c.name;
    }
}

TEST(LinkLabel, ReportsThePointerEnteringAndLeaving) {
    LinkLabel label(QStringLiteral("https://example.org/"));
    QSignalSpy entered(&label, &LinkLabel::entered);
    QSignalSpy left(&label, &LinkLabel::left);
    QSignalSpy clicked(&label, &LinkLabel::clicked);

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 0);

    // A leave event carries no position, so a plain QEvent is enough, while entering needs a
    // QEnterEvent with its three points.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
    // Passing over the label is no click.
    EXPECT_EQ(clicked.count(), 0);
}
