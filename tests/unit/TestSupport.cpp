#include "TestSupport.h"

#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <QFile>
#include <QImage>

int ScriptedRandom::bounded(int n) {
    asked.push_back(n);
    if (values.empty()) return 0;
    const int v = values[std::min(next, values.size() - 1)];
    ++next;
    return n > 0 ? v % n : 0;
}

bool writeBmp24(const QString& path, const Bitmap24& image) {
    return image.toImage().convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void fireTimer(QTimer* timer) {
    // timeout() is a private signal: only the meta-object may emit it from outside.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }
