#include "platform/ScreenSource.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QImage QtScreenSource::grab(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty()) return {};
    const QRect local = area.translated(-screen->geometry().topLeft());
    const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
    if (shot.isNull()) return {};
    return shot.toImage();
}
