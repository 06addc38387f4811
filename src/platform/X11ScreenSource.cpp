#include "platform/X11ScreenSource.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/Bitmap24.h"
#include "platform/DesktopSession.h"

#if QT_CONFIG(xcb)
#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply

#include "platform/X11WindowsShown.h"
#include "platform/XcbReply.h"
#define ORVANTA_X11 1
#endif

#ifdef ORVANTA_X11
namespace {

// A top-level window: a child of the root window.
struct TopLevel {
    xcb_window_t id = 0;
    QRect outer;            // with its border, in root coordinates
    bool viewable = false;
    // On the workspace shown and not minimised: a window manager may keep the windows of
    // other workspaces, or minimised ones, mapped and viewable (mutter does).
    bool shown = true;
    bool readable = false;  // has pixels of a depth we read (24, or 32 with alpha)
    bool alpha = false;     // 32 bits: premultiplied alpha, laid over what lies below
};

// Pixel rows of an image reply (32 bits a pixel: blue, green, red, x or alpha) into the picture.
// `rect` is in the picture's own coordinates.
void put(const xcb_get_image_reply_t* reply, const QRect& rect, bool alpha, Bitmap24& image) {
    const int stride = 4 * rect.width();
    if (xcb_get_image_data_length(reply) < stride * rect.height()) return;
    const uint8_t* data = xcb_get_image_data(reply);
    for (int y = 0; y < rect.height(); ++y) {
        const uint8_t* s = data + static_cast<size_t>(y) * stride;
        uint8_t* d = image.row(rect.y() + y) + 3 * rect.x();
        if (!alpha) {
            for (int x = 0; x < rect.width(); ++x, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        } else {
            for (int x = 0; x < rect.width(); ++x, s += 4, d += 3) {
                const unsigned keep = 255u - s[3];
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<uint8_t>(std::min(255u, s[k] + (d[k] * keep + 127u) / 255u));
            }
        }
    }
}

// Few requests for a region: its rectangles, or its bounding one when it is ragged.
// Reading more than the region is harmless: everything is painted bottom to top.
std::vector<QRect> fetchRects(const QRegion& region) {
    if (region.rectCount() <= 4) return {region.begin(), region.end()};
    return {region.boundingRect()};
}

// Qt places windows in device-independent pixels, the X server in its own. Each screen keeps
// its top-left corner in both and scales from there by its device pixel ratio.
struct Scaling {
    QPoint origin;
    double factor = 1.0;
    QRect toNative(const QRect& r) const {
        if (factor == 1.0) return r;
        const auto at = [&](int v, int o) { return o + (v - o) * factor; };
        const int left = static_cast<int>(std::floor(at(r.left(), origin.x())));
        const int top = static_cast<int>(std::floor(at(r.top(), origin.y())));
        const int right = static_cast<int>(std::ceil(at(r.left() + r.width(), origin.x())));
        const int bottom = static_cast<int>(std::ceil(at(r.top() + r.height(), origin.y())));
        return QRect(left, top, right - left, bottom - top);
    }
};

// The scaling of the screen that shows most of `area` (its middle).
Scaling scalingAt(const QRect& area) {
    QScreen* screen = screenShowing(area);
    if (!screen) return {};
    return {screen->geometry().topLeft(), screen->devicePixelRatio()};
}

// `native` (covering `from` in X pixels) into `image` at `area` (Qt pixels): each pixel
// takes the X pixel under its middle.
void scaleInto(const Bitmap24& native, const QRect& from, const Scaling& s, const QRect& area, Bitmap24& image) {
    std::vector<int> columns(static_cast<size_t>(area.width()));
    for (int x = 0; x < area.width(); ++x) {
        const double at = s.origin.x() + (area.left() + x - s.origin.x() + 0.5) * s.factor;
        columns[static_cast<size_t>(x)] =
            3 * std::clamp(static_cast<int>(std::floor(at)) - from.left(), 0, native.width() - 1);
    }
    for (int y = 0; y < area.height(); ++y) {
        const double at = s.origin.y() + (area.top() + y - s.origin.y() + 0.5) * s.factor;
        const uint8_t* src = native.row(std::clamp(static_cast<int>(std::floor(at)) - from.top(), 0, native.height() - 1));
        uint8_t* d = image.row(area.top() + y) + 3 * area.left();
        for (int x = 0; x < area.width(); ++x, d += 3) std::memcpy(d, src + columns[static_cast<size_t>(x)], 3);
    }
}

}  // namespace

class X11ScreenSource::Beneath : public QAbstractNativeEventFilter {
public:
    ~Beneath() override {
        // The connection goes with the application object.
        if (state_ != State::Ready || !qGuiApp) return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        dropRootSample();
        for (const auto& entry : pixmaps_) xcb_free_pixmap(c_, entry.second);
        for (const auto& entry : damages_) dropDamage(entry.second);
        xcb_flush(c_);
    }

    bool ready(xcb_window_t window) {
        if (state_ == State::Untried) state_ = setUp(window) ? State::Ready : State::Failed;
        return state_ == State::Ready;
    }

    BeneathRead read(xcb_window_t window, const QRect& wanted, Bitmap24& image);
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    QString why;
    Fetched fetched;

private:
    enum class State { Untried, Ready, Failed };

    bool setUp(xcb_window_t window);
    bool refreshStack();
    void chooseSamplePoint();
    void readRootPixmap();
    bool rootRecoloured();
    void forget(xcb_window_t window);
    // Requests on damage objects the server may have freed with their window: an error is
    // dropped here rather than reaching Qt's error log.
    void dropDamage(xcb_damage_damage_t damage) {
        xcb_discard_reply(c_, xcb_damage_destroy_checked(c_, damage).sequence);
    }
    void watch(const TopLevel& w, std::vector<std::pair<xcb_window_t, xcb_void_cookie_t>>& checks);
    xcb_pixmap_t pixmapOf(const TopLevel& w, std::vector<std::pair<xcb_window_t, xcb_void_cookie_t>>& named);
    std::vector<TopLevel>::iterator find(xcb_window_t window) {
        return std::find_if(stack_.begin(), stack_.end(), [&](const TopLevel& t) { return t.id == window; });
    }

    State state_ = State::Untried;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    QRect screen_;
    std::vector<TopLevel> stack_;  // the root's children, bottom to top
    X11WindowsShown shownWindows_;  // which of the viewable ones the user sees
    std::unordered_map<xcb_window_t, xcb_pixmap_t> pixmaps_;
    xcb_window_t own_ = 0;
    xcb_window_t ownTop_ = 0;  // our window, or the frame a window manager put it in
    bool stackDirty_ = true;
    bool backgroundDirty_ = true;
    xcb_atom_t backgroundAtoms_[3] = {};
    xcb_pixmap_t rootPixmap_ = 0;  // a wallpaper setter's picture of the root, not ours
    QRect rootPixmapRect_;
    QPoint samplePoint_{-1, -1};  // a point where the root shows, for its colour
    uint8_t background_[3] = {0, 0, 0};
    // The root's own colour changes without an event (xsetroot sets it and clears the root):
    // while it shows beneath us, one pixel of it is asked for every ten seconds and its
    // answer taken at a later reading, so that a still clock neither waits for the server
    // nor is woken by its answer at every tick.
    static constexpr int kRootSampleMs = 10000;
    bool rootShows_ = false;
    QElapsedTimer rootSampled_;
    bool rootSamplePending_ = false;
    unsigned int rootSampleRequest_ = 0;
    void dropRootSample() {
        if (rootSamplePending_) xcb_discard_reply(c_, rootSampleRequest_);
        rootSamplePending_ = false;
    }
    // Damage: the windows read report when their pixels change, so that a tick over an
    // unchanged desktop reads nothing.
    uint8_t damageEvent_ = 0;  // 0: no Damage extension, every tick reads
    std::unordered_map<xcb_window_t, xcb_damage_damage_t> damages_;
    bool changed_ = true;
    QRect lastArea_, lastWanted_;
    QSize lastImageSize_;
    // Where Qt's pixels are not the X server's: the area read in X pixels, before scaling.
    Bitmap24 native_;
};

bool X11ScreenSource::Beneath::setUp(xcb_window_t window) {
    DesktopSession& session = DesktopSession::instance();
    c_ = session.x11Connection();
    if (!c_) {
        why = QStringLiteral("not an X11 session (%1)").arg(QGuiApplication::platformName());
        return false;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c_, &xcb_composite_id);
    if (!extension || !extension->present) {
        why = QStringLiteral("the X server has no Composite extension");
        return false;
    }
    XcbReply<xcb_composite_query_version_reply_t> version(
        xcb_composite_query_version_reply(c_, xcb_composite_query_version(c_, 0, 4), nullptr));
    if (!version || (version->major_version == 0 && version->minor_version < 2)) {
        why = QStringLiteral("the X server's Composite extension is older than 0.2");
        return false;
    }
    XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
    if (!geometry) {
        why = QStringLiteral("the clock's window is unknown to the X server");
        return false;
    }
    root_ = geometry->root;
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const xcb_screen_t* screen = nullptr;
    for (auto it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it))
        if (it.data->root == root_) screen = it.data;
    // Pixels are read as 32-bit words, blue in the lowest byte.
    bool thirtyTwoBits = true;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if ((it.data->depth == 24 || it.data->depth == 32) && it.data->bits_per_pixel != 32) thirtyTwoBits = false;
    if (!screen || screen->root_depth != 24 || !thirtyTwoBits || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        why = QStringLiteral("the screen does not hold 24-bit colour in 32-bit pixels");
        return false;
    }
    screen_ = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    // Automatic: the server itself keeps showing the windows; a compositing manager's
    // manual redirection, now or later, takes precedence.
    if (xcb_generic_error_t* e = xcb_request_check(
            c_, xcb_composite_redirect_subwindows_checked(c_, root_, XCB_COMPOSITE_REDIRECT_AUTOMATIC))) {
        std::free(e);
        why = QStringLiteral("the X server refused to keep the windows off-screen");
        return false;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
    if (damage && damage->present) {
        XcbReply<xcb_damage_query_version_reply_t> v(
            xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        if (v) damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    }
    const X11Atom background[3] = {X11Atom::XRootPmapId, X11Atom::ESetRootPmapId, X11Atom::XSetRootId};
    for (int i = 0; i < 3; ++i) backgroundAtoms_[i] = session.atom(background[i]);
    shownWindows_.setUp(c_, root_,
                        {session.atom(X11Atom::WmState), session.atom(X11Atom::NetWmState),
                         session.atom(X11Atom::NetWmDesktop), session.atom(X11Atom::NetWmStateHidden),
                         session.atom(X11Atom::NetCurrentDesktop)});
    session.installNativeEventFilter(this);
    own_ = window;
    return true;
}

bool X11ScreenSource::Beneath::refreshStack() {
    stackDirty_ = false;
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c_, root_);
    const xcb_get_window_attributes_cookie_t rootCookie = xcb_get_window_attributes(c_, root_);
    // Our top-level: our window, or the frame around it.
    ownTop_ = 0;
    xcb_window_t w = own_;
    for (int depth = 0; w && depth < 16; ++depth) {
        XcbReply<xcb_query_tree_reply_t> up(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!up) break;
        if (up->parent == root_) {
            ownTop_ = w;
            break;
        }
        w = up->parent;
    }
    XcbReply<xcb_get_window_attributes_reply_t> rootAttributes(xcb_get_window_attributes_reply(c_, rootCookie, nullptr));
    // The root's changes of children and background reach us as events; the mask is
    // shared with Qt's own selection, so ours is added to it, and again if it was reset.
    const uint32_t wantedMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (rootAttributes && (rootAttributes->your_event_mask & wantedMask) != wantedMask) {
        const uint32_t mask = rootAttributes->your_event_mask | wantedMask;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    }
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, treeCookie, nullptr));
    if (!tree) return false;
    const int count = xcb_query_tree_children_length(tree.get());
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies(static_cast<size_t>(count));
    std::vector<xcb_get_geometry_cookie_t> geometryCookies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        attributeCookies[static_cast<size_t>(i)] = xcb_get_window_attributes(c_, children[i]);
        geometryCookies[static_cast<size_t>(i)] = xcb_get_geometry(c_, children[i]);
    }
    std::vector<TopLevel> stack;
    stack.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, attributeCookies[static_cast<size_t>(i)], nullptr));
        XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, geometryCookies[static_cast<size_t>(i)], nullptr));
        if (!a || !g) continue;  // gone meanwhile
        TopLevel t;
        t.id = children[i];
        t.outer = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        t.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
        t.readable = a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT && (g->depth == 24 || g->depth == 32);
        t.alpha = g->depth == 32;
        stack.push_back(t);
    }
    // Pixmaps of windows that are gone, hidden or of another size are dropped.
    for (auto it = pixmaps_.begin(); it != pixmaps_.end();) {
        const auto now = std::find_if(stack.begin(), stack.end(), [&](const TopLevel& t) { return t.id == it->first; });
        const auto before = find(it->first);
        const bool keep = now != stack.end() && now->viewable && before != stack_.end() &&
                          before->outer.size() == now->outer.size();
        if (keep) {
            ++it;
        } else {
            xcb_free_pixmap(c_, it->second);
            it = pixmaps_.erase(it);
        }
    }
    for (auto it = damages_.begin(); it != damages_.end();) {
        const bool present = std::any_of(stack.begin(), stack.end(), [&](const TopLevel& t) { return t.id == it->first; });
        if (present) {
            ++it;
        } else {
            dropDamage(it->second);
            it = damages_.erase(it);
        }
    }
    std::vector<xcb_window_t> tops, viewable;
    for (const TopLevel& t : stack) {
        tops.push_back(t.id);
        if (t.viewable && t.id != ownTop_) viewable.push_back(t.id);
    }
    const std::vector<bool> shown = shownWindows_.shown(viewable, tops);
    for (size_t i = 0, k = 0; i < stack.size(); ++i)
        stack[i].shown = !(stack[i].viewable && stack[i].id != ownTop_) || shown[k++];
    stack_ = std::move(stack);
    chooseSamplePoint();
    return true;
}

void X11ScreenSource::Beneath::chooseSamplePoint() {
    // Where no window covers the root, the root shows; away from our clock if possible,
    // as its moves reach the screen a little later than our picture of them.
    QRegion open(screen_);
    QRect ownRect;
    for (const TopLevel& t : stack_) {
        if (t.viewable && t.shown) open -= t.outer;
        if (t.id == ownTop_) ownRect = t.outer;
    }
    const QRegion away = open - ownRect.adjusted(-64, -64, 64, 64);
    const QRegion& from = away.isEmpty() ? open : away;
    samplePoint_ = QPoint(-1, -1);
    int best = 0;
    for (const QRect& r : from)
        if (r.width() * r.height() > best) {
            best = r.width() * r.height();
            samplePoint_ = r.center();
        }
}

void X11ScreenSource::Beneath::readRootPixmap() {
    backgroundDirty_ = false;
    rootPixmap_ = 0;
    for (int i = 0; i < 2 && !rootPixmap_; ++i) {
        if (backgroundAtoms_[i] == XCB_ATOM_NONE) continue;
        XcbReply<xcb_get_property_reply_t> p(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, backgroundAtoms_[i], XCB_ATOM_PIXMAP, 0, 1), nullptr));
        if (!p || p->format != 32 || xcb_get_property_value_length(p.get()) < 4) continue;
        xcb_pixmap_t pixmap;
        std::memcpy(&pixmap, xcb_get_property_value(p.get()), 4);
        XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, pixmap), nullptr));
        if (!g || g->depth != 24) continue;  // a stale id, or not a picture we read
        rootPixmap_ = pixmap;
        rootPixmapRect_ = QRect(0, 0, g->width, g->height);
    }
}

bool X11ScreenSource::Beneath::rootRecoloured() {
    if (!screen_.contains(samplePoint_)) return false;
    if (rootSamplePending_) {
        void* answer = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(c_, rootSampleRequest_, &answer, &error)) return false;  // not yet
        rootSamplePending_ = false;
        std::free(error);
        XcbReply<xcb_get_image_reply_t> r(static_cast<xcb_get_image_reply_t*>(answer));
        return r && xcb_get_image_data_length(r.get()) >= 4 &&
               std::memcmp(xcb_get_image_data(r.get()), background_, 3) != 0;
    }
    if (rootSampled_.isValid() && rootSampled_.elapsed() < kRootSampleMs) return false;
    fetched.requests = 1;
    rootSampleRequest_ = xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(samplePoint_.x()),
                                       static_cast<int16_t>(samplePoint_.y()), 1, 1, ~0u)
                             .sequence;
    rootSamplePending_ = true;
    rootSampled_.start();
    xcb_flush(c_);
    return false;
}

void X11ScreenSource::Beneath::forget(xcb_window_t window) {
    const auto it = pixmaps_.find(window);
    if (it == pixmaps_.end()) return;
    xcb_free_pixmap(c_, it->second);
    pixmaps_.erase(it);
}

void X11ScreenSource::Beneath::watch(const TopLevel& w,
                                     std::vector<std::pair<xcb_window_t, xcb_void_cookie_t>>& checks) {
    if (!damageEvent_) return;
    const auto it = damages_.find(w.id);
    if (it != damages_.end()) {
        // What it reported is read now; a change after this reports again.
        xcb_discard_reply(c_, xcb_damage_subtract_checked(c_, it->second, XCB_NONE, XCB_NONE).sequence);
        return;
    }
    const xcb_damage_damage_t damage = xcb_generate_id(c_);
    checks.emplace_back(w.id, xcb_damage_create_checked(c_, damage, w.id, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY));
    damages_.emplace(w.id, damage);
}

xcb_pixmap_t X11ScreenSource::Beneath::pixmapOf(const TopLevel& w,
                                                std::vector<std::pair<xcb_window_t, xcb_void_cookie_t>>& named) {
    const auto it = pixmaps_.find(w.id);
    if (it != pixmaps_.end()) return it->second;
    const xcb_pixmap_t pixmap = xcb_generate_id(c_);
    named.emplace_back(w.id, xcb_composite_name_window_pixmap_checked(c_, w.id, pixmap));
    pixmaps_.emplace(w.id, pixmap);
    return pixmap;
}

BeneathRead X11ScreenSource::Beneath::read(xcb_window_t window, const QRect& wanted, Bitmap24& image) {
    if (!ready(window)) return BeneathRead::Unavailable;
    if (xcb_connection_has_error(c_)) {
        why = QStringLiteral("the connection to the X server broke");
        state_ = State::Failed;
        return BeneathRead::Unavailable;
    }
    fetched = {};
    if (!window) return BeneathRead::NotNow;
    if (window != own_) {
        own_ = window;
        stackDirty_ = true;
    }
    if (stackDirty_) {
        changed_ = true;
        if (!refreshStack()) return BeneathRead::NotNow;
    }
    const auto top = find(ownTop_);
    // Without knowing where we stand, our own pixels could be read: nothing this time.
    if (!ownTop_ || top == stack_.end()) {
        stackDirty_ = true;
        return BeneathRead::NotNow;
    }
    const bool backgroundChanged = backgroundDirty_;
    if (backgroundDirty_) readRootPixmap();
    // `wanted` and `image` are in Qt's pixels; the X server is read in its own.
    const QRect wantedArea = wanted & QRect(0, 0, image.width(), image.height());
    const Scaling scaling = scalingAt(wantedArea);
    const QRect area = scaling.toNative(wantedArea) & screen_;
    if (area.isEmpty()) return BeneathRead::Done;
    // Nothing moved, and no window read last time reported a change: the picture stands
    // (unless it is a new one: a screen came, went or changed its size).
    const QSize imageSize(image.width(), image.height());
    const bool same = damageEvent_ && !changed_ && !backgroundChanged && area == lastArea_ &&
                      wantedArea == lastWanted_ && imageSize == lastImageSize_;
    if (same && !(rootShows_ && rootRecoloured())) return BeneathRead::Done;
    changed_ = false;
    // This reading takes the root's colour itself.
    dropRootSample();
    rootSampled_.start();
    lastArea_ = area;
    lastWanted_ = wantedArea;
    lastImageSize_ = imageSize;
    // Unscaled, the windows are read straight into the picture; else into one of X pixels.
    const bool scaled = scaling.factor != 1.0;
    if (scaled) native_.setSize(area.width(), area.height());
    Bitmap24& target = scaled ? native_ : image;
    const QPoint offset = scaled ? area.topLeft() : QPoint();

    // What shows of each window below ours, from the top down: opaque windows hide what
    // lies below them, translucent ones let it through.
    struct Part {
        const TopLevel* window;
        QRegion region;
    };
    std::vector<Part> parts;
    QRegion open(area);
    for (auto it = std::make_reverse_iterator(top); it != stack_.rend() && !open.isEmpty(); ++it) {
        if (!it->viewable || !it->shown || !it->readable) continue;
        QRegion part = open & it->outer;
        if (part.isEmpty()) continue;
        parts.push_back({&*it, std::move(part)});
        if (!it->alpha) open -= it->outer;
    }

    // All requests go out first and are answered in one round trip.
    struct Fetch {
        QRect rect;
        xcb_get_image_cookie_t cookie;
        bool alpha;
        xcb_window_t window;  // 0: the root's picture
    };
    std::vector<Fetch> fetches;
    const auto fetch = [&](xcb_drawable_t from, QPoint origin, const QRect& r, bool alpha, xcb_window_t w) {
        fetches.push_back({r,
                           xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, from, static_cast<int16_t>(r.x() - origin.x()),
                                         static_cast<int16_t>(r.y() - origin.y()), static_cast<uint16_t>(r.width()),
                                         static_cast<uint16_t>(r.height()), ~0u),
                           alpha, w});
        fetched.pixels += static_cast<int64_t>(r.width()) * r.height();
    };
    QRegion plain = open;  // background in the root's colour
    if (!open.isEmpty() && rootPixmap_) {
        const QRegion pictured = open & rootPixmapRect_;
        for (const QRect& r : fetchRects(pictured)) fetch(rootPixmap_, {0, 0}, r, false, 0);
        plain -= rootPixmapRect_;
    }
    xcb_get_image_cookie_t sample{};
    const bool sampling = !plain.isEmpty() && screen_.contains(samplePoint_);
    rootShows_ = sampling;
    if (sampling)
        sample = xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(samplePoint_.x()),
                               static_cast<int16_t>(samplePoint_.y()), 1, 1, ~0u);
    std::vector<std::pair<xcb_window_t, xcb_void_cookie_t>> named, watched;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        watch(*it->window, watched);
        const xcb_pixmap_t pixmap = pixmapOf(*it->window, named);
        for (const QRect& r : fetchRects(it->region)) fetch(pixmap, it->window->outer.topLeft(), r, it->window->alpha, it->window->id);
        ++fetched.windows;
    }
    fetched.requests = static_cast<int>(fetches.size()) + (sampling ? 1 : 0);
    xcb_flush(c_);

    // A window that went away meanwhile has no pixmap: it is left out, and the stack is
    // asked for again at the next reading.
    for (const auto& [w, cookie] : named)
        if (xcb_generic_error_t* e = xcb_request_check(c_, cookie)) {
            std::free(e);
            pixmaps_.erase(w);  // never created, so not freed
            stackDirty_ = true;
        }
    for (const auto& [w, cookie] : watched)
        if (xcb_generic_error_t* e = xcb_request_check(c_, cookie)) {
            std::free(e);
            damages_.erase(w);
            changed_ = true;
        }
    if (sampling) {
        XcbReply<xcb_get_image_reply_t> r(xcb_get_image_reply(c_, sample, nullptr));
        if (r && xcb_get_image_data_length(r.get()) >= 4) std::memcpy(background_, xcb_get_image_data(r.get()), 3);
    }
    for (const QRect& r : plain)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            uint8_t* out = target.row(y - offset.y()) + 3 * (r.left() - offset.x());
            for (int x = 0; x < r.width(); ++x, out += 3) std::memcpy(out, background_, 3);
        }
    for (const Fetch& f : fetches) {
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_image_reply_t> r(xcb_get_image_reply(c_, f.cookie, &error));
        if (error) {
            std::free(error);
            if (f.window) forget(f.window); else backgroundDirty_ = true;
            stackDirty_ = true;
            changed_ = true;
            continue;
        }
        if (r) put(r.get(), f.rect.translated(-offset), f.alpha, target);
    }
    if (scaled) scaleInto(native_, area, scaling, wantedArea, image);
    return BeneathRead::Done;
}

// The events about the root's children come only because we asked for them; they are kept
// from Qt, which takes any configure event reported on the root for a change of screens.
bool X11ScreenSource::Beneath::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (damageEvent_ && (event->response_type & 0x7f) == damageEvent_) {
        changed_ = true;
        return true;
    }
    switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (e->window == root_) {
                screen_ = QRect(0, 0, e->width, e->height);
                stackDirty_ = true;
                break;
            }
            if (e->event != root_) break;
            const auto it = find(e->window);
            if (it == stack_.end()) {
                stackDirty_ = true;
                return true;
            }
            const QRect outer(e->x, e->y, e->width + 2 * e->border_width, e->height + 2 * e->border_width);
            // A new size gives the window a new pixmap.
            if (outer.size() != it->outer.size()) forget(e->window);
            if (outer != it->outer) changed_ = true;
            it->outer = outer;
            const xcb_window_t below = it == stack_.begin() ? xcb_window_t(XCB_WINDOW_NONE) : std::prev(it)->id;
            if (e->above_sibling != below) stackDirty_ = true;
            return true;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (e->event != root_) break;
            forget(e->window);
            stackDirty_ = true;
            return true;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (e->event != root_) break;
            forget(e->window);
            if (const auto it = find(e->window); it != stack_.end()) it->viewable = false;
            stackDirty_ = true;
            return true;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (e->event != root_) break;
            forget(e->window);
            damages_.erase(e->window);  // the server freed it with the window
            shownWindows_.forget(e->window);
            if (const auto it = find(e->window); it != stack_.end()) stack_.erase(it);
            changed_ = true;
            return true;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (e->event == root_ || e->parent == root_ || e->window == own_) {
                forget(e->window);
                if (const auto damage = damages_.find(e->window); damage != damages_.end()) {
                    dropDamage(damage->second);
                    damages_.erase(damage);
                }
                stackDirty_ = true;
            }
            return e->event == root_;
        }
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            stackDirty_ = true;
            return e->parent == root_;
        }
        case XCB_CIRCULATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
            if (e->event != root_) break;
            stackDirty_ = true;
            return true;
        }
        case XCB_GRAVITY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_gravity_notify_event_t*>(event);
            if (e->event != root_) break;
            stackDirty_ = true;
            return true;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == root_ && std::find(std::begin(backgroundAtoms_), std::end(backgroundAtoms_), e->atom) !=
                                          std::end(backgroundAtoms_))
                backgroundDirty_ = true;
            if (shownWindows_.changesShown(*e)) stackDirty_ = true;
            break;
        }
        default:
            break;
    }
    return false;
}

#else  // no X11 in this Qt

class X11ScreenSource::Beneath {
public:
    bool ready(quintptr) { return false; }
    BeneathRead read(quintptr, const QRect&, Bitmap24&) { return BeneathRead::Unavailable; }
    QString why = QStringLiteral("built without X11");
    Fetched fetched;
};

#endif

X11ScreenSource::X11ScreenSource() : d_(std::make_unique<Beneath>()) {}
X11ScreenSource::~X11ScreenSource() = default;

bool X11ScreenSource::canReadBeneath(quintptr window) { return d_->ready(static_cast<uint32_t>(window)); }

BeneathRead X11ScreenSource::readBeneath(quintptr window, const QRect& area, Bitmap24& image) {
    return d_->read(static_cast<uint32_t>(window), area, image);
}

QString X11ScreenSource::whyUnavailable() const { return d_->why; }

X11ScreenSource::Fetched X11ScreenSource::lastFetched() const { return d_->fetched; }
