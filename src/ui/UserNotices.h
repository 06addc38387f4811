#pragma once
#include <QObject>
#include <QString>

class ClockTrayIcon;
class QWidget;

// What the clock tells its user of its own accord, each once in a run: settings that cannot
// be stored, a skin that gave way for want of memory. At the user's own action (a command of
// theirs runs) in a box; else by the tray icon, or a box that does not wait.
class UserNotices : public QObject {
    Q_OBJECT
public:
    explicit UserNotices(QWidget* clockWindow, QObject* parent = nullptr);

    // The tray icon, once there is one (null: none).
    void setTrayIcon(ClockTrayIcon* tray) { tray_ = tray; }
    // While a command of the user's runs, a failure is told in a box over the clock.
    void setUserActing(bool acting) { userActing_ = acting; }
    // Nothing can be shown once the program ends.
    void stop() { stopped_ = true; }

    // Fewer than 24 bits a pixel spoil the face: the user is told at start.
    void checkColourDepth();
    void storeFailed(const QString& why);
    void skinGaveWay(const QString& skinName);

private:
    void tell(const QString& text);

    QWidget* clockWindow_;
    ClockTrayIcon* tray_ = nullptr;
    bool userActing_ = false;
    bool stopped_ = false;
    bool toldStoreFailure_ = false;
    bool toldMemory_ = false;
};
