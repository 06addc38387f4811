#include "ui/ClockApplication.h"

ClockApplication::ClockApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ClockApplication::notify(QObject* receiver, QEvent* event) {
    if (receiver != this || event->type() != QEvent::Quit)
        return faults_.run([&] { return QApplication::notify(receiver, event); }, activeWindow());
    emit quitRequested();
    const bool handled = faults_.run([&] { return QApplication::notify(receiver, event); }, activeWindow());
    // Qt first closes every window and gives up the quit when one keeps its close (About
    // fades out instead, a dialog may be busy): the program ends all the same, and the
    // windows go with it. Only the event loops are left; nothing waits for a window.
    if (!event->isAccepted()) {
        event->accept();
        QCoreApplication::exit(0);
    }
    return handled;
}
