#include "ui/TrayIcon.h"

#include <QCursor>

#include "ui/AppIcons.h"

ClockTrayIcon::ClockTrayIcon(QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this)) {
    icon_->setObjectName(QStringLiteral("ClockTrayIcon"));
    icon_->setToolTip(QStringLiteral("Orvanta 2007"));
    // The sundial of the image list, not animated; drawn alone, since the list's hued faces
    // are not used here.
    icon_->setIcon(QIcon(QPixmap::fromImage(AppIcons::sundial(32))));
    // No context menu of Qt's own: the right button opens the option menu ourselves,
    // so that its open handler runs as for a right click on the clock.
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) { activated(r, QCursor::pos()); });
    icon_->show();
}

ClockTrayIcon::~ClockTrayIcon() { icon_->hide(); }

void ClockTrayIcon::activated(QSystemTrayIcon::ActivationReason reason, QPoint cursor) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            // Each click shows or hides the clock: a second click soon after the first (which
            // Qt reports as a double click) brings back what the first one hid.
            emit clicked();
            break;
        case QSystemTrayIcon::Context:
            emit menuRequested(cursor);
            break;
        default:
            break;
    }
}

bool ClockTrayIcon::showWarning(const QString& title, const QString& text) {
    if (!icon_->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return false;
    icon_->showMessage(title, text, QSystemTrayIcon::Warning);
    return true;
}
