/*
 * Stands in for a real window in the tests: it keeps position, size and opacity in plain fields,
 * logs moves and opacities in order, and answers questions about screens and pointer from values a
 * test sets.
 */
#pragma once
#include <vector>

#include "platform/WindowPort.h"
#include "window/WindowGeometry.h"

// A window on a 1024 x 768 screen that records what the logic does to it.
class FakeWindowPort : public IWindowPort {
public:
    WindowRect rect{400, 300, 265, 265};
    WindowRect screen{0, 0, 1024, 768};
    WindowRect work{0, 0, 1024, 768};
    std::vector<QPoint> moves;
    std::vector<int> opacities;
    int alpha = 255;
    // Off the screen and the window until a test places it.
    QPoint pointer{-1000, -1000};
    bool fearless = false;
    bool moveCursor = false;

    WindowRect geometry() const override { return rect; }
    // Takes any position as given, so staying on the screen is left to the logic under test.
    void move(int left, int top) override {
        rect.left = left;
        rect.top = top;
        moves.emplace_back(left, top);
    }
    void resizeFace(int width, int height) override {
        rect.width = width;
        rect.height = height;
    }
    // Logs repeated values as well, so a test can count the writes.
    void setOpacity(int a) override {
        alpha = a;
        opacities.push_back(a);
    }
    int opacity() const override { return alpha; }
    void setStayOnTop(bool) override {}
    void present(const Bitmap24&) override {}
    // Several monitors: each screen with its work area; empty: `screen` and `work` alone.
    std::vector<std::pair<WindowRect, WindowRect>> monitors;

    WindowRect screenFor(const WindowRect& r) const override { return monitor(r).first; }
    WindowRect workAreaFor(const WindowRect& r) const override { return monitor(r).second; }
    QPoint cursorPos() const override { return pointer; }
    bool ctrlOrAltDown() const override { return fearless; }
    void setMoveCursor(bool on) override { moveCursor = on; }

private:
    // The screen and work area come from the same monitor, chosen by its screen, with the first as
    // the fallback.
    std::pair<WindowRect, WindowRect> monitor(const WindowRect& r) const {
        if (monitors.empty()) return {screen, work};
        std::vector<WindowRect> screens;
        for (const auto& m : monitors) screens.push_back(m.first);
        return monitors[static_cast<size_t>(window::screenHolding(r, screens, 0))];
    }
};
