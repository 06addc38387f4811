#include "ui/AppIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace AppIcons {

QImage sundial(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    // The wooden plinth seen slightly from above: a dark edge below a lighter top.
    const QRectF top(20, 64, 216, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 52, 22));
    p.drawEllipse(top.translated(0, 22));
    p.drawRect(QRectF(20, top.center().y(), 216, 22));
    QRadialGradient wood(top.center() - QPointF(30, 25), 150);
    wood.setColorAt(0.0, QColor(222, 170, 108));
    wood.setColorAt(0.6, QColor(184, 122, 62));
    wood.setColorAt(1.0, QColor(140, 86, 38));
    p.setBrush(wood);
    p.setPen(QPen(QColor(86, 48, 20), 3));
    p.drawEllipse(top);
    // Year rings of the wood.
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 4; ++i) {
        p.setPen(QPen(QColor(150, 96, 48, 120), 1.6));
        const double dx = i * 18.0, dy = i * 12.5;
        p.drawEllipse(top.adjusted(dx, dy, -dx, -dy).translated(6, 3));
    }
    // Hour lines fanning out from the foot of the gnomon.
    const QPointF foot(128, 170);
    p.setPen(QPen(QColor(70, 38, 14), 2.4, Qt::SolidLine, Qt::RoundCap));
    for (int h = 0; h <= 12; ++h) {
        const double a = qDegreesToRadians(180.0 + h * 15.0);
        const QPointF dir(std::cos(a) * 96, std::sin(a) * 64);
        p.drawLine(foot + dir * 0.62, foot + dir * (h % 3 == 0 ? 0.98 : 0.88));
    }
    // The shadow of the gnomon, then the bronze gnomon itself.
    QPainterPath shadow;
    shadow.moveTo(foot);
    shadow.lineTo(200, 118);
    shadow.lineTo(206, 126);
    shadow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 30, 10, 150));
    p.drawPath(shadow);
    QPainterPath gnomon;
    gnomon.moveTo(foot + QPointF(-4, 2));
    gnomon.lineTo(foot + QPointF(-4, -88));
    gnomon.lineTo(foot + QPointF(58, 2));
    gnomon.closeSubpath();
    QLinearGradient bronze(foot + QPointF(-4, -88), foot + QPointF(40, 0));
    bronze.setColorAt(0.0, QColor(250, 222, 140));
    bronze.setColorAt(1.0, QColor(150, 104, 34));
    p.setBrush(bronze);
    p.setPen(QPen(QColor(96, 62, 16), 2.2));
    p.drawPath(gnomon);
    return img;
}

QImage clockFace(int hue, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QColor face = QColor::fromHsv((qBound(0, hue, 30) * 360 / 31) % 360, 170, 235);
    p.setPen(QPen(face.darker(170), 1.6));
    p.setBrush(face);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(QPen(face.darker(220), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        p.drawLine(QPointF(16 + std::sin(a) * 11, 16 - std::cos(a) * 11),
                   QPointF(16 + std::sin(a) * 12.8, 16 - std::cos(a) * 12.8));
    }
    p.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
    return img;
}

const std::vector<QImage>& imageList() {
    static const std::vector<QImage> list = [] {
        std::vector<QImage> l;
        for (int hue = 0; hue < 31; ++hue) l.push_back(clockFace(hue));
        l.push_back(sundial(32));
        return l;
    }();
    return list;
}

QIcon programIcon() {
    // Drawn once for every window of the program. Window lists draw from these sizes;
    // launchers take the installed icons, which go up to 256 pixels.
    // Never destroyed: a pixmap must not be destroyed after the application object.
    static const QIcon* icon = [] {
        auto* i = new QIcon;
        for (int size : {16, 24, 32, 48, 64, 128}) i->addPixmap(QPixmap::fromImage(sundial(size)));
        return i;
    }();
    return *icon;
}

}  // namespace AppIcons
