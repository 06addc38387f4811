#include <QApplication>
#include <exception>
#include <memory>

#include "platform/Dialogs.h"
#include "platform/QuitSignals.h"
#include "ui/AppIcons.h"
#include "ui/ClockController.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setWindowIcon(AppIcons::programIcon());
    // The clock decides when the program ends, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // A kill, Ctrl+C, a closed terminal or a lost session ends the clock as "Exit" does:
    // the event loop ends and the settings are stored on the way out.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &app, [] { QCoreApplication::quit(); });
    int status = 0;
    try {
        auto clock = std::make_unique<ClockController>();
        clock->start();
        status = QApplication::exec();
        clock.reset();
    } catch (const std::exception& e) {
        Dialogs::showException(nullptr, QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return status;
}
