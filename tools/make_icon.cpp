// Writes the program's sundial icon as a PNG for the desktop entry of an installation.
#include <QGuiApplication>
#include <cstdio>

#include "ui/AppIcons.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int size = QString::fromLocal8Bit(argv[1]).toInt();
    if (size < 16 || size > 1024) return 2;
    return AppIcons::sundial(size).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
