#include <cstdio>
#include <exception>
#include <memory>

#include "ProgramVersion.h"
#include "platform/AbruptExit.h"
#include "ui/Dialogs.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "settings/SettingsFileLock.h"
#include "ui/AppIcons.h"
#include "ui/ClockApplication.h"
#include "ui/ClockController.h"
#include "ui/CommandLine.h"

int main(int argc, char** argv) {
    // Help and version need no display: answered before Qt opens one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineRequest request = parseCommandLine(arguments);
    if (request.action != CommandLineRequest::Action::RunClock) {
        std::fputs(request.text.toLocal8Bit().constData(), request.exitCode == 0 ? stdout : stderr);
        return request.exitCode;
    }

    if (runThroughXWayland(arguments, qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"),
                           qEnvironmentVariable("QT_QPA_PLATFORM")))
        // XWayland first (shape, position, stay-on-top and the lens work there); an X server
        // that does not answer leaves the clock on Wayland rather than ending it.
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");

    // A tick sends the few small spans of the face that changed. Through shared memory Qt
    // then waits for the X server before it paints again: a round trip and a wake-up of its
    // reader thread every tick, which cost more than sending those spans down the socket
    // (whole animated frames cost the same either way).
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    ClockApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    QApplication::setWindowIcon(AppIcons::programIcon());
    // The clock decides when the program ends, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(QStringLiteral("orvanta"), SingleInstance::currentDisplay());
    switch (instance.claim()) {
        case SingleInstance::Claim::First: break;
        case SingleInstance::Claim::AlreadyRunning: return 0;
        case SingleInstance::Claim::Unreachable:
            std::fputs("Orvanta already runs on this display but does not answer.\n", stderr);
            return 1;
    }

    // A clock of the same user on another display may own the settings file.
    SettingsFileLock settings;
    ClockServices services;
    services.registry = &settings.store();

    // A kill, Ctrl+C, a closed terminal or a lost session ends the clock as "Exit" does:
    // the event loop ends and the settings are stored on the way out.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &app, [] { QCoreApplication::quit(); });
    int status = 0;
    try {
        auto clock = std::make_unique<ClockController>(services);
        QObject::connect(&app, &ClockApplication::quitRequested, clock.get(), &ClockController::noteQuitting);
        QObject::connect(&instance, &SingleInstance::showRequested, clock.get(), &ClockController::bringToView);
        clock->start();
        {
            // The X server going away ends the process inside exec() (Qt calls exit()): the
            // last change is stored and the lock and socket are freed all the same.
            AbruptExitGuard lastWords([&] {
                clock->storeBeforeAbruptEnd();
                settings.release();
                instance.release();
            });
            status = QApplication::exec();
        }
        clock.reset();
    } catch (const std::exception& e) {
        Dialogs::showException(nullptr, QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return status;
}
