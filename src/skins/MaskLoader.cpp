/*
 * Reads a skin's mask, or sets a square fallback size and returns false, so the caller has a sized
 * mask either way.
 */
#include "skins/MaskLoader.h"

#include <QImageReader>

#include "platform/Files.h"

bool loadMask(const QString& skinFolder, Bitmap24& mask) {
    const QString path = Files::findNoCase(skinFolder, QStringLiteral("mask.bmp"));
    if (!path.isEmpty()) {
        QImageReader reader(path, "bmp");
        const QSize size = reader.size();
        // Both limits apply: 8192 x 8192 just passes, while 16384 x 16384 fails on its pixel
        // count.
        if (size.isValid() && size.width() <= 16384 && size.height() <= 16384 &&
            static_cast<qint64>(size.width()) * size.height() <= 64LL * 1024 * 1024) {
            const QImage image = reader.read();
            if (!image.isNull()) {
                mask = Bitmap24::fromImage(image);
                return true;
            }
        }
    }
    mask.setSize(kFallbackMaskSize, kFallbackMaskSize);
    return false;
}
