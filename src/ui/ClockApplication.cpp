#include "ui/ClockApplication.h"

#include <exception>

#include "platform/Dialogs.h"
#include "platform/Logging.h"

ClockApplication::ClockApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ClockApplication::notify(QObject* receiver, QEvent* event) {
    if (receiver == this && event->type() == QEvent::Quit) emit quitRequested();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}

void ClockApplication::report(const QString& what) {
    // While a box is open its own event loop runs the clock on: a fault that comes again
    // is logged, not shown in a second box.
    if (reporting_) {
        qCWarning(lcDesktop) << "error while an error is shown:" << what;
        return;
    }
    reporting_ = true;
    Dialogs::showException(activeWindow(), what);
    reporting_ = false;
}
