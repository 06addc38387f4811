/*
 * Draws the tab icons and the close picture with QPainter. tabIcon() makes a transparent 32 x 32
 * pixmap, turns on antialiasing and hands the painter to the one drawing function its index
 * selects. Those functions use fixed coordinates on that canvas and set their own pens and
 * brushes, since each starts with a fresh painter.
 */
#include "ui/TabArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {
// A new pixmap has undefined content, so it is filled before anything is drawn; what a picture
// leaves out stays transparent.
QPixmap canvas() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    return pm;
}

void gear(QPainter& p) {
    p.setBrush(QColor(110, 120, 135));
    p.setPen(QPen(QColor(60, 65, 75), 1));
    QPainterPath path;
    // Sixteen points, 22.5 degrees apart, alternate between radius 15 and 11, which gives eight
    // teeth. Point 0 is (31, 16) and only moves the pen there; point 1 is about (26.2, 20.2) and
    // draws the first edge.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2) ? 11.0 : 15.0;
        const QPointF pt(16 + r * std::cos(a), 16 + r * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(QPointF(16, 16), 5, 5);
}

void clockFace(QPainter& p) {
    p.setPen(QPen(QColor(40, 60, 120), 2));
    p.setBrush(QColor(250, 250, 240));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.drawLine(QPointF(16, 16), QPointF(16, 7));
    p.drawLine(QPointF(16, 16), QPointF(23, 19));
}

// Four curves run from the bottom tip up the left side, into the notch at (16, 11) and down the
// right side. The last one ends where the path began, so the outline closes without a closing
// call.
void heart(QPainter& p) {
    QPainterPath path(QPointF(16, 28));
    path.cubicTo(2, 18, 2, 6, 10, 6);
    path.cubicTo(13, 6, 15, 8, 16, 11);
    path.cubicTo(17, 8, 19, 6, 22, 6);
    path.cubicTo(30, 6, 30, 18, 16, 28);
    p.setPen(QPen(QColor(130, 0, 20), 1));
    p.setBrush(QColor(220, 30, 50));
    p.drawPath(path);
}

void globe(QPainter& p) {
    p.setPen(QPen(QColor(20, 60, 120), 1));
    p.setBrush(QColor(60, 130, 220));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setBrush(QColor(60, 160, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(8, 8, 9, 7));
    p.drawEllipse(QRectF(15, 17, 10, 8));
}

void planet(QPainter& p) {
    // This picture covers its whole square, unlike the other tab icons, so that the white stars
    // have a dark sky behind them.
    p.fillRect(QRect(0, 0, 32, 32), QColor(20, 20, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 170, 60));
    p.drawEllipse(QPointF(16, 16), 8, 8);
    p.setPen(QPen(QColor(240, 220, 160), 2));
    // The ring is drawn over the disc, so it must have no fill or it would hide the planet's
    // middle.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 12, 26, 8));
    p.setPen(QPen(Qt::white, 1));
    p.drawPoint(5, 5);
    p.drawPoint(26, 7);
    p.drawPoint(24, 27);
}

void wave(QPainter& p) {
    p.setPen(QPen(QColor(140, 60, 170), 2.5));
    QPainterPath path(QPointF(2, 16));
    // Each arc is 7 wide and starts and ends at y = 16. Control points at 4 and 28 pull it
    // halfway, so the line swings between y = 10 and 22. The four arcs end at x = 9, 16, 23 and
    // 30.
    for (int i = 0; i < 4; ++i) path.quadTo(QPointF(5.5 + i * 7, i % 2 ? 28 : 4), QPointF(9 + i * 7, 16));
    p.drawPath(path);
}

void paw(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 40));
    p.drawEllipse(QRectF(9, 15, 14, 12));
    for (const QPointF c : {QPointF(7, 11), QPointF(13, 6), QPointF(19, 6), QPointF(25, 11)})
        p.drawEllipse(c, 3.5, 4);
}

void tracks(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    // The three prints start at x = 4, 13 and 22 and at y = 16, 6 and 16; the brown one drawn
    // afterwards partly covers the third.
    for (int i = 0; i < 3; ++i) {
        const double x = 4 + i * 9, y = i % 2 ? 6 : 16;
        p.drawEllipse(QRectF(x, y, 6, 9));
    }
    p.setBrush(QColor(160, 110, 60));
    p.drawEllipse(QRectF(24, 20, 6, 9));
}

void road(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 80, 80));
    p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(20, 2), QPointF(30, 30), QPointF(2, 30)}));
    p.setPen(QPen(QColor(250, 220, 60), 2, Qt::DashLine));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
}

void egg(QPainter& p) {
    p.setPen(QPen(QColor(150, 130, 100), 1));
    p.setBrush(QColor(250, 240, 215));
    p.drawEllipse(QRectF(8, 3, 16, 26));
    p.setPen(Qt::NoPen);
    // Partly transparent white, so that the shell's colour shows through the highlight.
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QRectF(11, 7, 4, 7));
}
}  // namespace

QIcon TabArt::tabIcon(int index) {
    using Draw = void (*)(QPainter&);
    // The order is the tab order: an index picks its picture by position. An index outside 0 to 9
    // yields a blank transparent icon, not a null one.
    static const Draw kDraw[10] = {gear, clockFace, heart, globe, planet, wave, paw, tracks, road, egg};
    QPixmap pm = canvas();
    if (index >= 0 && index < 10) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        kDraw[index](p);
    }
    return QIcon(pm);
}

QIcon TabArt::closePicture() {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
    return QIcon(pm);
}
