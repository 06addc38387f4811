// One simulated day of the clock window: an injected clock, every timer fired by hand at
// its own interval as fast as the machine goes, the animated Orrery skin under the random
// skin rotation, chimes every five minutes into a silent player, the information window
// shown. Built under AddressSanitizer and LeakSanitizer by tests/soak/run.sh, so any
// memory error ends the run and any leak is reported at exit.
//
// Usage: orvanta_soak [simulated seconds, default 86400]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "skins/LayerAnimator.h"
#include "skins/SkinInUse.h"
#include "../unit/ui/ClockUnderTest.h"
#include "ui/InfoWindow.h"
#include "ui/OptionMenu.h"
#include "window/Transparency.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/RegistryStore.h"
#include "platform/SoundPlayer.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// A leak check every simulated hour: a leak shows while the run goes on, not only at its end.
static int leakCheck() { return __lsan_do_recoverable_leak_check(); }
#else
static int leakCheck() { return 0; }
#endif

namespace {

bool copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo& e : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + e.fileName();
        if (e.isDir() ? !copyTree(e.filePath(), target) : !QFile::copy(e.filePath(), target)) return false;
    }
    return true;
}

QAction* skinEntry(ClockUnderTest& form, const QString& caption) {
    QMenu* skins = form.menu()->submenu(QStringLiteral("Skin1"));
    if (!skins) return nullptr;
    for (QAction* a : skins->actions())
        if (a->text().remove(QLatin1Char('&')) == caption) return a;
    return nullptr;
}

// A timer fired whenever simulated time reaches its next due moment.
struct Driven {
    QTimer* timer;
    int64_t dueMs = 0;
    bool armed = false;
    int64_t fired = 0;
};

int fail(const char* what) {
    std::fprintf(stderr, "soak: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int64_t seconds = argc > 1 ? std::atoll(argv[1]) : 86400;

    QTemporaryDir home;
    if (!home.isValid() || !copyTree(QStringLiteral(ORVANTA_ASSETS_DIR), home.filePath(QStringLiteral("prog"))))
        return fail("cannot set up the program folder");

    FixedClock clock(LocalDateTime{2024, 3, 9, 23, 58, 0});  // across midnight and the start of a month
    SystemRandom random;
    random.seed(20240309);
    MemoryRegistryStore registry;
    SilentSoundPlayer sound;
    ClockServices services;
    services.clock = &clock;
    services.random = &random;
    services.registry = &registry;
    services.sound = &sound;
    services.programFolder = home.filePath(QStringLiteral("prog"));
    services.autostartEntry = home.filePath(QStringLiteral("autostart/orvanta.desktop"));

    int64_t skinSwitches = 0;
    {
        ClockUnderTest form(services);
        form.start();
        // The information window is made right after the clock's first frame is painted.
        QElapsedTimer waited;
        waited.start();
        while (!form.infoWindow() && waited.elapsed() < 10000) app.processEvents(QEventLoop::AllEvents, 50);
        form.refreshSkinMenu();
        QAction* orrery = skinEntry(form, QStringLiteral("Orrery"));
        if (!orrery) return fail("no Orrery skin in the skin menu");
        form.chooseSkin(QStringLiteral("Orrery"));
        if (form.faceTimer()->interval() != 200) return fail("Orrery is not animated (face tick is not 200 ms)");
        // Random rotation: the menu's last skin entry; its timer then switches every minute.
        form.chooseSkin(kRandomSkinName);
        if (!form.skinInUse().rotating()) return fail("random rotation did not start");
        form.triggerMenuEntry(QStringLiteral("every5minutes1"));
        if (form.options().Sounds != ChimeInterval::Every5Minutes) return fail("chimes did not switch on");
        if (!form.options().InformationSettings) form.triggerMenuEntry(QStringLiteral("IS1"));
        QWidget* info = form.infoWindow();
        if (!info || !info->isVisible()) return fail("the information window is not shown");

        // Every timer of the clock, the face timer first, the rotation seventh, then the
        // information window's pulse.
        std::vector<Driven> timers;
        for (QTimer* t : {form.faceTimer(), form.layers().timer(SkinLayer::mech), form.layers().timer(SkinLayer::glass),
                          form.layers().timer(SkinLayer::box), form.layers().timer(SkinLayer::points),
                          form.fade().delayTimer(), form.skinInUse().rotationTimer()})
            timers.push_back({t});
        for (QTimer* t : info->findChildren<QTimer*>()) timers.push_back({t});
        if (timers.size() != 9) return fail("the information window's two pulse timers were not found");

        QString lastSkin = form.skinInUse().skinFolder();
        int64_t faceTicksOnOrrery = 0;
        int64_t chimes = 0;
        int leakChecksFailed = 0;
        // Simulated milliseconds in steps of the finest timer; the clock follows in whole seconds.
        const int64_t stepMs = 100;
        for (int64_t ms = 0; ms < seconds * 1000; ms += stepMs) {
            if (ms % 1000 == 0 && ms > 0) clock.advanceSeconds(1);
            for (Driven& d : timers) {
                if (!d.timer->isActive() || d.timer->interval() <= 0) {
                    d.armed = false;
                    continue;
                }
                if (!d.armed) {
                    d.armed = true;
                    d.dueMs = ms + d.timer->interval();
                    continue;
                }
                if (ms < d.dueMs) continue;
                d.dueMs = ms + d.timer->interval();
                ++d.fired;
                const bool face = d.timer == form.faceTimer();
                if (face && form.skinInUse().skinFolder().contains(QLatin1String("/Orrery/"))) ++faceTicksOnOrrery;
                const int soundsBefore = sound.count;
                // The tick runs as the event loop would run it (a one-shot timer stops first).
                if (d.timer->isSingleShot()) d.timer->stop();
                QMetaObject::invokeMethod(d.timer, "timeout", Qt::DirectConnection);
                // Chimes ring from the face tick; skin switches ring their own bell elsewhere.
                if (face) chimes += sound.count - soundsBefore;
                if (form.skinInUse().skinFolder() != lastSkin) {
                    ++skinSwitches;
                    lastSkin = form.skinInUse().skinFolder();
                }
                // Each rotation step reads the skin's Defs.ini, which brings its own chime
                // interval even when the same skin comes again; the soak keeps the bell busy.
                if (d.timer == form.skinInUse().rotationTimer()) form.triggerMenuEntry(QStringLiteral("every5minutes1"));
            }
            // Deferred deletes and paint events, as the event loop would run them.
            if (ms % 1000 == 0) app.processEvents();
            if (ms % (3600 * 1000) == 0 && ms > 0) {
                const int leaked = leakCheck();
                leakChecksFailed += leaked != 0;
                std::fprintf(stderr, "soak: hour %lld, face ticks %lld, chimes %d, skin switches %lld, leak check %s\n",
                             static_cast<long long>(ms / 3600000), static_cast<long long>(timers[0].fired),
                             static_cast<int>(chimes), static_cast<long long>(skinSwitches),
                             leaked ? "FOUND LEAKS" : "clean");
            }
        }
        std::printf("soak: %lld simulated s, face ticks %lld (%lld on Orrery), rotation ticks %lld, "
                    "skin switches %lld, chimes %lld, info window ticks %lld/%lld\n",
                    static_cast<long long>(seconds), static_cast<long long>(timers[0].fired),
                    static_cast<long long>(faceTicksOnOrrery), static_cast<long long>(timers[6].fired),
                    static_cast<long long>(skinSwitches), static_cast<long long>(chimes), static_cast<long long>(timers[7].fired),
                    static_cast<long long>(timers[8].fired));
        // A day of five-minute chimes rings at least once per five minutes simulated.
        // Every five-minute mark rings once (the first may fall before the first tick).
        if (seconds >= 600 && chimes < seconds / 300 - 1) return fail("fewer chimes than five-minute marks");
        if (!info->isVisible()) return fail("the information window was hidden");
        if (leakChecksFailed) return fail("a leak check during the run found leaks");
        if (seconds >= 600 && faceTicksOnOrrery == 0) return fail("the animated skin was never shown");
        form.shutdown();
    }
    app.processEvents();
    return 0;
}
