#include "ui/TrayIcon.h"

#include "ui/AppIcons.h"

ClockTrayIcon::ClockTrayIcon(QMenu* menu, QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this)) {
    icon_->setObjectName(QStringLiteral("ClockTrayIcon"));
    // The designed hint, and where a first-time user finds the options.
    icon_->setToolTip(QStringLiteral("Orvanta 2007\nRight button: the option menu"));
    // The sundial of the image list, not animated; drawn alone, since the list's hued faces
    // are not used here.
    icon_->setIcon(QIcon(QPixmap::fromImage(AppIcons::sundial(32))));
    // The option menu as the icon's own menu: a StatusNotifier host (xfce4-panel, swaybar, a
    // GTK tray) asks the item for its menu over D-Bus and shows it at the icon itself; an
    // XEmbed tray's right button opens it at the cursor through Qt. Its open handler runs
    // either way, as for a right click on the clock.
    icon_->setContextMenu(menu);
    connect(icon_, &QSystemTrayIcon::activated, this, &ClockTrayIcon::activated);
    icon_->show();
}

ClockTrayIcon::~ClockTrayIcon() { icon_->hide(); }

void ClockTrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            // Each click shows or hides the clock: a second click soon after the first (which
            // Qt reports as a double click) brings back what the first one hid.
            emit clicked();
            break;
        // The right button (Context) opens the icon's own menu through Qt.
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
