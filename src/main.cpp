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
    if (request.command && *request.command != ClockCommand::Show) {
        // A command for the running clock; none runs: nothing to start either.
        switch (instance.send(*request.command)) {
            case SingleInstance::Sent::Done: return 0;
            case SingleInstance::Sent::NoClock:
                if (!instance.problem().isEmpty())
                    std::fprintf(stderr, "Orvanta: %s\n", instance.problem().toLocal8Bit().constData());
                std::fputs("No Orvanta clock runs on this display.\n", stderr);
                return 1;
            case SingleInstance::Sent::NoAnswer:
                std::fputs("An Orvanta clock runs on this display but does not answer.\n", stderr);
                return 1;
        }
    }
    switch (instance.claim()) {
        case SingleInstance::Claim::First:
            // Runs, but a later start cannot reach it (something else lies at the socket's path).
            if (!instance.problem().isEmpty())
                std::fprintf(stderr, "Orvanta: %s\n", instance.problem().toLocal8Bit().constData());
            break;
        case SingleInstance::Claim::AlreadyRunning: return 0;
        case SingleInstance::Claim::Unreachable:
            std::fputs("Orvanta already runs on this display but does not answer.\n", stderr);
            return 1;
        case SingleInstance::Claim::Alone:
            // The clock runs all the same; its user learns why a later start cannot find it.
            std::fprintf(stderr, "Orvanta: %s\n", instance.problem().toLocal8Bit().constData());
            break;
    }

    // A clock of the same user on another display may own the settings file.
    SettingsFileLock settings;
    if (!settings.unlockedBecause().isEmpty())
        std::fprintf(stderr, "Orvanta: %s\n", settings.unlockedBecause().toLocal8Bit().constData());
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
        QObject::connect(&instance, &SingleInstance::commandReceived, clock.get(), &ClockController::runCommand);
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
