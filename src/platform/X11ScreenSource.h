#pragma once
#include <cstdint>
#include <memory>

#include "platform/ScreenSource.h"

// On X11, what lies beneath our window is read live through the Composite extension. The
// top-level windows are kept in off-screen pixmaps (automatic redirection, asked for at the
// first use; a compositing manager has them redirected already), so every window below ours
// can be read where ours covers it, without hiding ours. Each reading paints, bottom to top
// over the desktop's background, the parts of those windows that show inside the area.
// Named pixmaps are kept between readings and dropped when their window is resized,
// unmapped or destroyed. Where this is not possible (Wayland, an X server without
// Composite) canReadBeneath() says no and the screen copies of QtScreenSource remain.
class X11ScreenSource : public QtScreenSource {
public:
    X11ScreenSource();
    ~X11ScreenSource() override;

    bool canReadBeneath(quintptr window) override;
    BeneathRead readBeneath(quintptr window, const QRect& area, Bitmap24& image) override;
    QString whyUnavailable() const override;

    // What the last reading fetched from the X server (for benchmarks).
    struct Fetched {
        int windows = 0;   // windows read
        int requests = 0;  // image requests
        int64_t pixels = 0;
    };
    Fetched lastFetched() const;

private:
    class Beneath;
    std::unique_ptr<Beneath> d_;
};
