// Menu icons of skins from anywhere: a broken ".ico" gives a null icon, never a crash.
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/ImageDecode.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // QPixmap needs a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeScratch("f.ico", data, size);
    const QIcon icon = ImageDecode::loadIcon(path);
    // Only sizes a menu can show are kept, whatever the file's directory claims.
    for (const QSize& s : icon.availableSizes()) {
        if (s.width() <= 0 || s.height() <= 0 || s.width() > 1024 || s.height() > 1024) __builtin_trap();
        if (icon.pixmap(s).isNull()) __builtin_trap();
    }
    return 0;
}
