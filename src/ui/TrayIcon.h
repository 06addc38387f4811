#pragma once
#include <QObject>
#include <QSystemTrayIcon>

class QMenu;

// The notification-area icon: the clock's permanent handle. A left click shows or hides the
// clock (two in a row hide it and bring it back), the right button opens the option menu at
// the icon. Without a tray on the desktop the icon simply waits; Qt shows it as soon as
// a tray appears.
class ClockTrayIcon : public QObject {
    Q_OBJECT
public:
    // `menu` (the option menu) is the icon's own: the right button opens it at the icon.
    ClockTrayIcon(QMenu* menu, QObject* parent);
    ~ClockTrayIcon() override;

    QSystemTrayIcon* icon() const { return icon_; }
    // What the tray reports, also the entry point for tests.
    void activated(QSystemTrayIcon::ActivationReason reason);
    // A warning in a balloon by the icon; false when the tray cannot show one (no tray, or
    // one without messages), so the caller tells the user another way.
    bool showWarning(const QString& title, const QString& text);

signals:
    void clicked();

private:
    QSystemTrayIcon* icon_;
};
