#include "ui/ClockApplication.h"

ClockApplication::ClockApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ClockApplication::notify(QObject* receiver, QEvent* event) {
    if (receiver == this && event->type() == QEvent::Quit) emit quitRequested();
    return faults_.run([&] { return QApplication::notify(receiver, event); }, activeWindow());
}
