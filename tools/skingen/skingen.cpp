// Draws the skins Orvanta ships: masks, layer frames, icons and bells, all from code.
// Usage: skingen <assets folder>. Run through tools/make-skins.sh; the output is committed.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979;

QImage canvas(int w, int h, QColor fill = Qt::black) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// The window's key colour must never appear inside a face: it would become a hole.
void avoidKey(QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qRed(p[x]) == 1 && qGreen(p[x]) == 2 && qBlue(p[x]) == 3) p[x] = qRgb(0, 2, 3);
    }
}

bool saveBmp(QImage img, const QString& path) {
    avoidKey(img);
    return img.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

bool saveJpg(const QImage& img, const QString& path) { return img.save(path, "JPG", 92); }

// Black inside `shape` (the clock), white outside, as a 1-bit bitmap; `s` device pixels per
// face pixel.
bool saveMask(int w, int h, const QPainterPath& shape, const QString& path, int s = 1) {
    QImage img = canvas(w * s, h * s, Qt::white);
    QPainter p(&img);
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(shape);
    p.end();
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(path, "BMP");
}

bool saveIcon(const QImage& face, const QPainterPath& shape, const QString& path) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = shape.boundingRect();
    const double s = 31.0 / std::max(bounds.width(), bounds.height());
    p.translate(16 - bounds.center().x() * s, 16 - bounds.center().y() * s);
    p.scale(s, s);
    p.setClipPath(shape);
    p.drawImage(0, 0, face);
    p.end();
    return icon.save(path, "ICO");
}

// A struck bell: a few inharmonic partials, each decaying on its own.
bool saveBell(const QString& path, double base, double seconds) {
    const int rate = 22050;
    const int n = static_cast<int>(rate * seconds);
    const double partials[][3] = {{1.0, 0.55, 1.6}, {2.76, 0.25, 2.6}, {5.40, 0.12, 4.0}, {8.93, 0.06, 6.0}, {0.5, 0.15, 1.1}};
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (const auto& q : partials) v += q[1] * std::exp(-q[2] * t) * std::sin(2 * kPi * base * q[0] * t);
        const double attack = std::min(1.0, t / 0.004);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(std::clamp(v * attack, -1.0, 1.0) * 26000));
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(n * 2);
    f.write("RIFF");
    u32(36 + bytes);
    f.write("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data");
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return true;
}

QPainterPath circle(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// A polished ring between two radii: light from the top left.
void bezel(QPainter& p, QPointF c, double outer, double inner, QColor light, QColor dark) {
    QLinearGradient g(c.x() - outer, c.y() - outer, c.x() + outer, c.y() + outer);
    g.setColorAt(0, light);
    g.setColorAt(0.5, light.darker(160));
    g.setColorAt(1, dark);
    QPainterPath ring = circle(c, outer).subtracted(circle(c, inner));
    p.fillPath(ring, g);
    QLinearGradient g2(c.x() + inner, c.y() + inner, c.x() - inner, c.y() - inner);
    g2.setColorAt(0, light.lighter(110));
    g2.setColorAt(1, dark);
    p.setPen(QPen(QBrush(g2), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, inner + 1, inner + 1);
}

void dialFace(QPainter& p, QPointF c, double r, QColor centre, QColor edge) {
    QRadialGradient g(c.x() - r * 0.25, c.y() - r * 0.3, r * 1.3);
    g.setColorAt(0, centre);
    g.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Ticks as a skin's own marks: 60 fine, 12 bold, on black.
void ticks(QPainter& p, QPointF c, double r, QColor minor, QColor major) {
    for (int i = 0; i < 60; ++i) {
        const double a = i * 2 * kPi / 60;
        const bool hour = i % 5 == 0;
        const double r0 = hour ? r * 0.80 : r * 0.90;
        p.setPen(QPen(hour ? major : minor, hour ? 5 : 1.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(c.x() + r0 * std::sin(a), c.y() - r0 * std::cos(a)),
                   QPointF(c.x() + r * std::sin(a), c.y() - r * std::cos(a)));
    }
}

// A soft light on the glass: a crescent at the top left, added to the face.
QImage glassHighlight(int w, int h, QPointF c, double r, int strength, int s) {
    QImage img = canvas(w * s, h * s);
    QPainter p(&img);
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath crescent = circle(c, r * 0.92).subtracted(circle(QPointF(c.x() + r * 0.22, c.y() + r * 0.30), r * 0.95));
    QLinearGradient g(c.x() - r, c.y() - r, c.x(), c.y());
    g.setColorAt(0, QColor(strength, strength, strength));
    g.setColorAt(1, QColor(4, 4, 4));
    p.fillPath(crescent, g);
    return img;
}

QImage gear(int teeth, double r, QColor colour, double angle, int scale) {
    const int s = static_cast<int>(r * 2 + 8);
    QImage img(s * scale, s * scale, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.translate(s / 2.0, s / 2.0);
    p.rotate(angle);
    QPainterPath path;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
        const double rr = i % 2 ? r * 0.86 : r;
        if (i == 0) path.moveTo(rr * std::cos(a0 + 0.08), rr * std::sin(a0 + 0.08));
        path.lineTo(rr * std::cos(a0 + 0.08), rr * std::sin(a0 + 0.08));
        path.lineTo(rr * std::cos(a1 - 0.08), rr * std::sin(a1 - 0.08));
    }
    path.closeSubpath();
    path = path.subtracted(circle({0, 0}, r * 0.25));
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5;
        path = path.subtracted(circle({r * 0.55 * std::cos(a), r * 0.55 * std::sin(a)}, r * 0.16));
    }
    QLinearGradient g(-r, -r, r, r);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(170));
    p.fillPath(path, g);
    p.setPen(QPen(colour.darker(220), 1));
    p.drawPath(path);
    return img;
}

void drawGear(QPainter& p, QPointF at, int teeth, double r, QColor colour, double angle, int s) {
    const QImage g = gear(teeth, r, colour, angle, s);
    const double w = double(g.width()) / s, h = double(g.height()) / s;
    p.drawImage(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), g);
}

struct Out {
    QString dir;
    bool ok = true;
    void check(bool b, const QString& what) {
        if (!b) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(what));
            ok = false;
        }
    }
    QString at(const QString& name) const { return dir + name; }
    // The name of a picture at `s` pixels per face pixel: Qt's "@2x" before the extension.
    QString at(const QString& name, int s) const {
        if (s == 1) return at(name);
        const int dot = name.lastIndexOf('.');
        return dir + name.left(dot) + QString("@%1x").arg(s) + name.mid(dot);
    }
};

// The Default skin, next to the program: a deep blue dial in a steel bezel. `s`: pixels
// per face pixel (2: its pictures for dense screens, drawn at that resolution). Icon, bell
// and Defs.ini come with the plain set only.
void makeDefault(Out& o, int s) {
    const int w = 240, h = 240;
    const QPointF c(119.5, 119.5);
    const QPainterPath shape = circle(c, 119);
    o.check(saveMask(w, h, shape, o.at("Mask.bmp", s), s), "Default mask");
    QImage face = canvas(w * s, h * s);
    QPainter p(&face);
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing);
    bezel(p, c, 120, 108, QColor(225, 228, 235), QColor(70, 74, 84));
    dialFace(p, c, 108, QColor(38, 66, 120), QColor(10, 18, 42));
    // A faint guilloché of rings gives the dial depth without competing with the marks.
    p.setBrush(Qt::NoBrush);
    for (int r = 12; r < 100; r += 6) {
        p.setPen(QPen(QColor(255, 255, 255, 10 + (r % 12 == 0 ? 8 : 0)), 1));
        p.drawEllipse(c, r, r);
    }
    p.end();
    o.check(saveBmp(face, o.at("mech_0000.bmp", s)), "Default mech");
    o.check(saveBmp(glassHighlight(w, h, c, 106, 46, s), o.at("glass_0000.bmp", s)), "Default glass");
    // Its own marks, shown while the mark style is the skin's own (the first start's style).
    QImage points = canvas(w * s, h * s);
    QPainter pp(&points);
    pp.scale(s, s);
    pp.setRenderHint(QPainter::Antialiasing);
    ticks(pp, c, 100, QColor(170, 186, 214), QColor(236, 240, 248));
    pp.end();
    o.check(saveBmp(points, o.at("points_0000.bmp", s)), "Default points");
    if (s != 1) return;
    QImage icon = face.copy();
    QPainter ip(&icon);
    ip.setCompositionMode(QPainter::CompositionMode_Lighten);
    ip.drawImage(0, 0, points);
    ip.end();
    o.check(saveIcon(icon, shape, o.at("Icon.ico")), "Default icon");
    o.check(saveBell(o.at("bell.wav"), 660, 1.6), "Default bell");
}

// A still skin: slate stone with its own engraved tick marks.
void makeSlate(Out& o, int s) {
    const int w = 230, h = 230;
    const QPointF c(114.5, 114.5);
    const QPainterPath shape = circle(c, 114);
    o.check(saveMask(w, h, shape, o.at("Mask.bmp", s), s), "Slate mask");
    QImage face = canvas(w * s, h * s);
    QPainter p(&face);
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing);
    bezel(p, c, 115, 104, QColor(196, 170, 120), QColor(70, 52, 26));
    dialFace(p, c, 104, QColor(92, 98, 104), QColor(40, 44, 48));
    // Stone grain: short pale strokes from a fixed seed.
    std::mt19937 rng(12345);  // fixed seed: the same artwork on every run
    const auto rnd = [&] { return static_cast<int>(rng() & 0x7FFF); };
    for (int i = 0; i < 900; ++i) {
        const double a = rnd() / 32768.0 * 2 * kPi, d = std::sqrt(rnd() / 32768.0) * 100;
        const QPointF q(c.x() + d * std::cos(a), c.y() + d * std::sin(a));
        p.setPen(QPen(QColor(255, 255, 255, 5 + rnd() % 10), 1));
        p.drawLine(q, q + QPointF(rnd() % 7 - 3, rnd() % 3 - 1));
    }
    p.end();
    o.check(saveBmp(face, o.at("mech_0000.bmp", s)), "Slate mech");
    QImage points = canvas(w * s, h * s);
    QPainter pp(&points);
    pp.scale(s, s);
    pp.setRenderHint(QPainter::Antialiasing);
    ticks(pp, c, 96, QColor(200, 204, 208), QColor(232, 206, 150));
    pp.end();
    o.check(saveBmp(points, o.at("points_0000.bmp", s)), "Slate points");
    if (s != 1) return;
    QImage icon = face.copy();
    QPainter ip(&icon);
    ip.setCompositionMode(QPainter::CompositionMode_Lighten);  // the marks' black is no colour
    ip.drawImage(0, 0, points);
    ip.end();
    o.check(saveIcon(icon, shape, o.at("Icon.ico")), "Slate icon");
    o.check(saveBell(o.at("bell.wav"), 520, 1.8), "Slate bell");
    QFile defs(o.at("Defs.ini"));
    o.check(defs.open(QIODevice::WriteOnly) &&
                defs.write("; Slate: its own engraved marks, silver hands, no labels\r\n"
                           "[Marks]\r\nValue=0\r\n[Labels]\r\nValue=0\r\n[Arrows]\r\nValue=1\r\n"
                           "[Clocks]\r\nValue=1\r\n[Sound]\r\nValue=6\r\n") > 0,
            "Slate Defs.ini");
}

// An animated skin: brass gears turning behind a smoked dial, a hub cap in front of the
// hands and a light on the glass. Its dense frames are JPEG files: twelve bitmaps of that
// size would make the package several megabytes larger.
void makeOrrery(Out& o, int s) {
    const int w = 250, h = 250, frames = 12;
    const QPointF c(124.5, 124.5);
    const QPainterPath shape = circle(c, 124);
    o.check(saveMask(w, h, shape, o.at("Mask.bmp", s), s), "Orrery mask");
    QImage first;
    for (int f = 0; f < frames; ++f) {
        QImage face = canvas(w * s, h * s);
        QPainter p(&face);
        p.scale(s, s);
        p.setRenderHint(QPainter::Antialiasing);
        bezel(p, c, 125, 112, QColor(236, 200, 120), QColor(90, 56, 14));
        dialFace(p, c, 112, QColor(48, 34, 26), QColor(14, 10, 8));
        // Gears meshing: one turn of the small gear's tooth pitch per cycle, so the loop is seamless.
        const double step = double(f) / frames;
        p.setOpacity(0.55);
        drawGear(p, c + QPointF(-38, -30), 14, 40, QColor(190, 140, 60), step * 360.0 / 14, s);
        drawGear(p, c + QPointF(30, 26), 10, 30, QColor(170, 120, 50), -step * 360.0 / 10 + 9, s);
        drawGear(p, c + QPointF(44, -46), 8, 22, QColor(200, 160, 80), step * 360.0 / 8, s);
        drawGear(p, c + QPointF(-40, 52), 9, 24, QColor(160, 110, 50), -step * 360.0 / 9, s);
        p.setOpacity(1);
        // A smoked glass dial ring over the works, leaving them visible in the middle.
        QPainterPath ring = circle(c, 112).subtracted(circle(c, 92));
        p.fillPath(ring, QColor(20, 14, 10, 215));
        p.setPen(QPen(QColor(236, 200, 120), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 92, 92);
        // A pendulum light running round the chapter ring.
        const double a = step * 2 * kPi;
        QRadialGradient glow(c.x() + 102 * std::sin(a), c.y() - 102 * std::cos(a), 9);
        glow.setColorAt(0, QColor(255, 230, 160, 230));
        glow.setColorAt(1, QColor(255, 200, 100, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(c.x() + 102 * std::sin(a), c.y() - 102 * std::cos(a)), 9, 9);
        p.end();
        if (f == 0) first = face;
        const QString name = QString("mech_%1.bmp").arg(f, 4, 10, QChar('0'));
        if (s == 1)
            o.check(saveBmp(face, o.at(name)), "Orrery mech");
        else
            o.check(saveJpg(face, o.at(QString(name).replace(".bmp", ".jpg"), s)), "Orrery dense mech");
    }
    // The hub cap lies in front of the hands; the screws hold the bezel.
    QImage box = canvas(w * s, h * s);
    QPainter b(&box);
    b.scale(s, s);
    b.setRenderHint(QPainter::Antialiasing);
    QRadialGradient cap(c.x() - 3, c.y() - 3, 9);
    cap.setColorAt(0, QColor(255, 236, 180));
    cap.setColorAt(1, QColor(150, 100, 30));
    b.setPen(QPen(QColor(80, 50, 10), 1));
    b.setBrush(cap);
    b.drawEllipse(c, 7, 7);
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 4 + i * kPi / 2;
        const QPointF sc(c.x() + 118 * std::cos(a), c.y() + 118 * std::sin(a));
        b.setBrush(QColor(210, 180, 120));
        b.drawEllipse(sc, 3.5, 3.5);
        b.setPen(QPen(QColor(90, 60, 20), 1.2));
        b.drawLine(sc + QPointF(-2.4, 0), sc + QPointF(2.4, 0));
    }
    b.end();
    o.check(saveBmp(box, o.at("box_0000.bmp", s)), "Orrery box");
    o.check(saveBmp(glassHighlight(w, h, c, 110, 40, s), o.at("glass_0000.bmp", s)), "Orrery glass");
    if (s != 1) return;
    o.check(saveIcon(first, shape, o.at("Icon.ico")), "Orrery icon");
    o.check(saveBell(o.at("bell.wav"), 392, 2.2), "Orrery bell");
    QFile defs(o.at("Defs.ini"));
    o.check(defs.open(QIODevice::WriteOnly) &&
                defs.write("[Arrows]\nValue=2\n[Marks]\nValue=2\n[Labels]\nValue=1\n[Clocks]\nValue=1\n"
                           "[Main]\nShadowedArrows=1\n") > 0,
            "Orrery Defs.ini");
}

// A JPEG skin: a lantern-lit wooden case, wider than tall, the dial on its left and a
// flickering flame on its right.
void makeLantern(Out& o, int s) {
    const int w = 300, h = 200, frames = 4;
    const QPointF c(100, 100);  // the dial's centre, off the face's centre
    const double r = 86;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 8, w - 1, h - 17), 36, 36);
    shape = shape.united(circle(c, 99));
    o.check(saveMask(w, h, shape, o.at("Mask.bmp", s), s), "Lantern mask");
    QImage first;
    for (int f = 0; f < frames; ++f) {
        QImage face = canvas(w * s, h * s);
        QPainter p(&face);
        p.scale(s, s);
        p.setRenderHint(QPainter::Antialiasing);
        // Walnut case with grain.
        QLinearGradient wood(0, 0, 0, h);
        wood.setColorAt(0, QColor(120, 72, 40));
        wood.setColorAt(1, QColor(62, 34, 18));
        p.fillPath(shape, wood);
        std::mt19937 rng(777);
        const auto rnd = [&] { return static_cast<int>(rng() & 0x7FFF); };
        p.setClipPath(shape);
        for (int i = 0; i < 40; ++i) {
            const double y = rnd() % h;
            QPainterPath grain;
            grain.moveTo(0, y);
            grain.cubicTo(w * 0.3, y + (rnd() % 12) - 6, w * 0.6, y + (rnd() % 12) - 6, w, y + (rnd() % 8) - 4);
            p.setPen(QPen(QColor(40, 20, 8, 40 + rnd() % 50), 1 + rnd() % 2));
            p.drawPath(grain);
        }
        p.setClipping(false);
        // The lantern window on the right, glowing with the flame of this frame.
        const QRectF win(196, 40, 78, 120);
        const double flicker[] = {1.0, 0.86, 0.95, 0.8};
        QRadialGradient light(win.center().x(), win.center().y() + 18, 70);
        light.setColorAt(0, QColor(255, 214, 120).darker(100 + int((1 - flicker[f]) * 60)));
        light.setColorAt(1, QColor(90, 40, 10));
        p.setPen(QPen(QColor(30, 18, 8), 4));
        p.setBrush(light);
        p.drawRoundedRect(win, 10, 10);
        QPainterPath flame;
        const double fx = win.center().x() + (f % 2 ? 1.5 : -1.5), fy = win.center().y() + 30;
        const double fh = 36 * flicker[f];
        flame.moveTo(fx, fy - fh);
        flame.cubicTo(fx + 12, fy - fh * 0.4, fx + 10, fy, fx, fy);
        flame.cubicTo(fx - 10, fy, fx - 12, fy - fh * 0.4, fx, fy - fh);
        QLinearGradient fg(fx, fy - fh, fx, fy);
        fg.setColorAt(0, QColor(255, 250, 210));
        fg.setColorAt(1, QColor(255, 150, 40));
        p.setPen(Qt::NoPen);
        p.fillPath(flame, fg);
        p.setPen(QPen(QColor(30, 18, 8), 3));
        p.drawLine(QPointF(win.center().x(), win.top()), QPointF(win.center().x(), win.bottom()));
        p.drawLine(QPointF(win.left(), win.center().y()), QPointF(win.right(), win.center().y()));
        // The dial: cream enamel in a brass ring.
        bezel(p, c, 98, r, QColor(240, 210, 140), QColor(110, 70, 20));
        dialFace(p, c, r, QColor(252, 244, 222), QColor(214, 196, 160));
        // Its warm side faces the lantern.
        QRadialGradient warm(c.x() + r, c.y(), r * 1.2);
        warm.setColorAt(0, QColor(255, 170, 60, int(70 * flicker[f])));
        warm.setColorAt(1, QColor(255, 170, 60, 0));
        p.setBrush(warm);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, r, r);
        p.end();
        if (f == 0) first = face;
        o.check(saveJpg(face, o.at(QString("mech_%1.jpg").arg(f, 4, 10, QChar('0')), s)), "Lantern mech");
    }
    if (s != 1) return;
    o.check(saveIcon(first, shape, o.at("Icon.ico")), "Lantern icon");
    o.check(saveBell(o.at("bell.wav"), 880, 1.2), "Lantern bell");
    QFile defs(o.at("Defs.ini"));
    o.check(defs.open(QIODevice::WriteOnly) &&
                defs.write("[Arrows]\nValue=4\n[Marks]\nValue=5\n[Labels]\nValue=1\n"
                           "[Main]\nLeft=14\nRight=186\nTop=14\nBottom=186\nShadowedArrows=0\n") > 0,
            "Lantern Defs.ini");
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: skingen <assets folder>\n");
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + "/";
    Out o;
    QDir().mkpath(root);
    o.dir = root;
    for (const char* name : {"Slate", "Orrery", "Lantern"}) QDir().mkpath(root + "Skins/" + name);
    // Each skin twice: its plain pictures, then the same drawing at twice the resolution.
    for (int s : {1, 2}) {
        o.dir = root;
        makeDefault(o, s);
        o.dir = root + "Skins/Slate/";
        makeSlate(o, s);
        o.dir = root + "Skins/Orrery/";
        makeOrrery(o, s);
        o.dir = root + "Skins/Lantern/";
        makeLantern(o, s);
    }
    return o.ok ? 0 : 1;
}
