#pragma once
#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <functional>

// The notification-area icon: the clock's permanent handle. A left click reports a click,
// the right button reports a press with the cursor's screen position. Without a tray on
// the desktop the icon simply waits; Qt shows it as soon as a tray appears.
class ClockTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit ClockTrayIcon(QObject* owner);
    ~ClockTrayIcon() override;

    std::function<void()> onClick;
    std::function<void(Qt::MouseButton button, QPoint screenPos)> onMouseDown;

    QSystemTrayIcon* icon() const { return icon_; }
    // What the tray reports, also the entry point for tests.
    void activated(QSystemTrayIcon::ActivationReason reason, QPoint cursor);

private:
    QSystemTrayIcon* icon_;
};
