#include "platform/ScreenSource.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QScreen* screenShowing(const QRect& area) {
    QScreen* screen = QGuiApplication::screenAt(area.center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

QImage QtScreenSource::grab(const QRect& area) {
    // The screen the area is on, in coordinates relative to it.
    QScreen* screen = screenShowing(area);
    if (!screen || area.isEmpty()) return {};
    const QRect local = area.translated(-screen->geometry().topLeft());
    const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
    if (shot.isNull()) return {};
    // Scaled screens give their own pixels (the area times the device pixel ratio); the
    // picture is kept in Qt's. A copy cut short at the screen's edge stays so.
    QImage image = shot.toImage();
    const qreal ratio = shot.devicePixelRatio();
    if (ratio != 1.0)
        image = image.scaled((QSizeF(image.size()) / ratio).toSize().boundedTo(area.size()), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    image.setDevicePixelRatio(1.0);
    return image;
}
