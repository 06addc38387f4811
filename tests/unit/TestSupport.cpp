#include "TestSupport.h"

#include <QImage>

int ScriptedRandom::Random(int n) {
    asked.push_back(n);
    if (values.empty()) return 0;
    const int v = values[std::min(next, values.size() - 1)];
    ++next;
    return n > 0 ? v % n : 0;
}

bool writeBmp24(const QString& path, const Bitmap24& image) {
    return image.toImage().convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}
