/*
 * Decides whether a problem is told to the user and by which channel. Each of the two failure
 * notices sets its own flag before showing anything, so a repeat is dropped, and both are silent
 * after stop(). A store failure during a user's command opens a box over the clock; other failures
 * go through tell(), which tries the tray balloon first and falls back to a notice box.
 */
#include "ui/UserNotices.h"

#include <QGuiApplication>
#include <QScreen>

#include "options/ClockModel.h"
#include "ui/Dialogs.h"
#include "platform/ShownText.h"
#include "ui/TrayIcon.h"

UserNotices::UserNotices(QWidget* clockWindow, QObject* parent) : QObject(parent), clockWindow_(clockWindow) {}

void UserNotices::checkColourDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A depth of 16 brings the message, 24 or 32 does not; without a primary screen nothing is
    // said.
    if (screen && screen->depth() < 24)
        Dialogs::showMessage(clockWindow_, QStringLiteral("Orvanta"),
                             QStringLiteral("We Strongly Recommend You Set Color Depth to 24 bit or more!"));
}

void UserNotices::storeFailed(const QString& why) {
    if (toldStoreFailure_ || stopped_) return;
    toldStoreFailure_ = true;
    const QString text =
        QStringLiteral("Your settings cannot be stored. %1 Changes you make are lost when the clock ends.").arg(why);
    if (userActing_)
        Dialogs::showMessage(clockWindow_, QStringLiteral("Orvanta"), text);
    else
        tell(text);
}

void UserNotices::skinGaveWay(const QString& skinName) {
    if (toldMemory_ || stopped_) return;
    toldMemory_ = true;
    tell(QStringLiteral("There is not enough memory for the skin \u201c%1\u201d. The clock shows the Default skin.")
             .arg(skinName.isEmpty()              ? QStringLiteral("Default")
                  : skinName == kRandomSkinName ? QStringLiteral("Random")
                                                : shownText(skinName)));
}

void UserNotices::tell(const QString& text) {
    const QString title = QStringLiteral("Orvanta");
    // Centred on the screen: the clock may be changing its size and place just now.
    if (!tray_ || !tray_->showWarning(title, text)) Dialogs::showNotice(nullptr, title, text);
}
