#pragma once
#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>

class QMenu;

// The notification-area icon: the clock's permanent handle. A left click shows or hides the
// clock (two in a row hide it and bring it back), the right button opens the option menu at
// the icon. Without a tray on the desktop the icon simply waits; Qt shows it as soon as
// a tray appears.
class ClockTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit ClockTrayIcon(QObject* parent);
    ~ClockTrayIcon() override;

    QSystemTrayIcon* icon() const { return icon_; }
    // The menu the right button opens (the option menu).
    void setMenu(QMenu* menu);
    // What the tray reports, also the entry point for tests.
    void activated(QSystemTrayIcon::ActivationReason reason, QPoint cursor);
    // A warning in a balloon by the icon; false when the tray cannot show one (no tray, or
    // one without messages), so the caller tells the user another way.
    bool showWarning(const QString& title, const QString& text);

signals:
    void clicked();
    void menuRequested(QPoint screenPos);

private:
    QSystemTrayIcon* icon_;
};
