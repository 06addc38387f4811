// What a skin whose face background is one very large JPEG frame costs the clock: how long
// the clock stalls when the skin is chosen in its menu (the switch and the next face), and
// the program's peak resident memory with that skin shown. bench/figures.sh runs it.
//
//   big_frame --write FOLDER [SIDE]   writes a program folder whose skin "Big" has a
//                                     SIDE x SIDE mech frame (default 5000)
//   big_frame FOLDER [ROUNDS]         starts the clock on that folder and chooses "Big"
//                                     ROUNDS times (default 5, the Default skin between);
//                                     prints "<median stall ms> <peak resident kB>"
//
// The two steps are two processes, so that writing the picture does not count in the peak.
// The chime player is silent: the bell that rings at every skin choice is not the frame's cost.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "platform/RegistryStore.h"
#include "platform/SoundPlayer.h"
#include "skins/LayerAnimator.h"
#include "../tests/unit/ui/ClockUnderTest.h"
#include "ui/OptionMenu.h"

namespace {

bool writeMask(const QString& path, int side) {
    QImage mask(side, side, QImage::Format_RGB888);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(0, 0, side, side);
    p.end();
    return mask.save(path, "BMP");
}

// A picture with detail everywhere (rings and a fine grain), so that the file is as large
// as a photograph of that size; written row by row.
bool writeFrame(const QString& path, int side) {
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(side);
    cinfo.image_height = static_cast<JDIMENSION>(side);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(side) * 3);
    uint32_t grain = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int dx = x - side / 2, dy = y - side / 2;
            const int ring = ((dx * dx + dy * dy) / (side / 16 + 1)) & 0xFF;
            const int noise = static_cast<int>(grain >> 28);
            row[3 * x] = static_cast<unsigned char>(std::min(255, ring + noise));
            row[3 * x + 1] = static_cast<unsigned char>(std::min(255, (x * 255 / side) + noise));
            row[3 * x + 2] = static_cast<unsigned char>(std::min(255, (y * 255 / side) + noise));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void runEventsFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QAction* skinEntry(ClockUnderTest& clock, const QString& name) {
    clock.refreshSkinMenu();
    for (QAction* a : clock.menu()->submenu(QStringLiteral("Skin1"))->actions())
        if (a->text() == name) return a;
    return nullptr;
}

int write(const QString& folder, int side) {
    const QString skin = folder + QStringLiteral("/Skins/Big");
    if (!QDir().mkpath(skin) || !writeMask(folder + QStringLiteral("/Mask.bmp"), 265) ||
        !writeMask(skin + QStringLiteral("/Mask.bmp"), 265) || !writeFrame(skin + QStringLiteral("/mech_0000.jpg"), side)) {
        std::fprintf(stderr, "cannot write the skin into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}

int measure(const QString& folder, int rounds) {
    MemoryRegistryStore registry;
    registry.writeInteger(QStringLiteral("InfoSet"), 0);
    SilentSoundPlayer sound;
    ClockServices services;
    services.programFolder = folder;
    services.registry = &registry;
    services.sound = &sound;
    services.autostartEntry = folder + QStringLiteral("/autostart.desktop");
    ClockUnderTest clock(services);
    clock.start();
    runEventsFor(1500);

    QAction* big = skinEntry(clock, QStringLiteral("Big"));
    if (!big) {
        std::fprintf(stderr, "no skin Big in %s\n", qPrintable(folder));
        return 1;
    }
    std::vector<double> stalls;
    for (int i = 0; i < rounds; ++i) {
        clock.chooseSkin(QString());  // Default
        runEventsFor(300);
        QElapsedTimer t;
        t.start();
        // The switch composes and shows the new face itself.
        clock.chooseSkin(QStringLiteral("Big"));
        QCoreApplication::processEvents();  // the repaint of the new face
        stalls.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (!clock.layers().frame(SkinLayer::mech)) {
            std::fprintf(stderr, "the frame was refused: the face is black\n");
            return 1;
        }
        runEventsFor(300);
    }
    runEventsFor(1000);
    std::sort(stalls.begin(), stalls.end());
    std::printf("%.1f %ld\n", stalls[stalls.size() / 2], peakResidentKb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.value(0) == QLatin1String("--write") && args.size() >= 2)
        return write(args[1], args.value(2, QStringLiteral("5000")).toInt());
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: big_frame --write FOLDER [SIDE] | big_frame FOLDER [ROUNDS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    return measure(args[0], std::max(1, args.value(1, QStringLiteral("5")).toInt()));
}
