/*
 * Turns the picture names of a skin into decoded bitmaps, both the frames of the layers and the
 * masks. Frames go through the cache and reach the disk only on a miss; a frame that cannot be
 * loaded is cached too, as a null picture. Masks bypass the cache, and their header is checked
 * before any pixels are decoded. The dense loaders look for pictures of twice the size, and for
 * frames the plain one stands in when there is none.
 */
#include "skins/SkinImages.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/ImageDecode.h"
#include "platform/Logging.h"
#include "skins/MaskLoader.h"

SkinLoaderStats& skinLoaderStats() {
    static SkinLoaderStats stats;
    return stats;
}

bool loadSkinFrameFile(const QString& name, Bitmap24& out, QSize atLeast, QSize crop) {
    // Without a slash lastIndexOf gives -1, so the folder is empty and the whole name is the base.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = name.left(slash + 1);
    const QString base = name.mid(slash + 1);
    // One lookup is counted per frame although two file names may be tried. A decode is counted
    // before its attempt, so a failed one counts as well.
    ++skinLoaderStats().diskLookups;
    if (const QString bmp = Files::findNoCase(folder, base + QStringLiteral(".bmp")); !bmp.isEmpty()) {
        ++skinLoaderStats().decodes;
        if (ImageDecode::loadBmpFile(bmp, out, atLeast, crop)) return true;
    }
    if (const QString jpg = Files::findNoCase(folder, base + QStringLiteral(".jpg")); !jpg.isEmpty()) {
        ++skinLoaderStats().decodes;
        if (ImageDecode::loadJpegFile(jpg, out, atLeast, crop)) return true;
    }
    out.clear();
    return false;
}

bool loadSkinImage(const QString& name, SkinFrame& slot, ImageCache& cache, QSize atLeast, QSize crop) {
    slot.reset();
    // An entry with a null picture records an earlier miss and gives false without touching the
    // disk. The name alone is the key, so a hit has the size it was first decoded for, whatever
    // atLeast and crop ask now.
    if (const ImageCache::Entry* hit = cache.find(name)) {
        slot = hit->image;
        return slot != nullptr;
    }
    auto decoded = std::make_shared<Bitmap24>();
    if (!loadSkinFrameFile(name, *decoded, atLeast, crop)) {
        cache.add(name, nullptr);
        return false;
    }
    slot = std::move(decoded);
    cache.add(name, slot);
    return true;
}

QSize largestScreenSize() {
    QSize largest;
    // Width and height grow separately: screens of 1920x1200 and 2560x1080 give 2560x1200, a size
    // neither has.
    for (const QScreen* screen : QGuiApplication::screens()) largest = largest.expandedTo(screen->size());
    return largest.isEmpty() ? QSize(ImageDecode::kMaxSide, ImageDecode::kMaxSide) : largest;
}

bool loadMask(const QString& skinFolder, Bitmap24& mask, QSize largest) {
    const auto usable = [&](QSize size) {
        return size.width() >= kMinMaskSide && size.height() >= kMinMaskSide && size.width() <= largest.width() &&
               size.height() <= largest.height();
    };
    const QString path = Files::findNoCase(skinFolder, QStringLiteral("mask.bmp"));
    if (!path.isEmpty()) {
        const std::optional<QSize> size = ImageDecode::bmpFileSize(path);
        if (!size)
            qCDebug(lcSkins) << "mask not readable:" << path;
        else if (!usable(*size))
            qCDebug(lcSkins) << "mask of" << *size << "is unusable (at least" << kMinMaskSide << "pixels, at most"
                             << largest << "):" << path;
        else if (ImageDecode::loadBmpFile(path, mask) && usable(QSize(mask.width(), mask.height())))
            return true;
    }
    // Even when false is returned the mask has a size, a square of the fallback side.
    mask.setSize(kFallbackMaskSize, kFallbackMaskSize);
    return false;
}

bool loadDenseMask(const QString& skinFolder, const Bitmap24& mask, Bitmap24& dense, QSize largest) {
    dense.clear();
    const QSize want(2 * mask.width(), 2 * mask.height());
    if (mask.isEmpty() || want.width() > 2 * largest.width() || want.height() > 2 * largest.height()) return false;
    const QString path = Files::findNoCase(skinFolder, QStringLiteral("mask") + QLatin1String(kDenseSuffix) + QStringLiteral(".bmp"));
    if (path.isEmpty()) return false;
    // Checked in the header first: a picture of another size is not read at all.
    const std::optional<QSize> size = ImageDecode::bmpFileSize(path);
    if (!size || *size != want || !ImageDecode::loadBmpFile(path, dense) || QSize(dense.width(), dense.height()) != want) {
        qCDebug(lcSkins) << "dense mask unusable (want" << want << "):" << path;
        dense.clear();
        return false;
    }
    return true;
}

bool loadDenseSkinImage(const QString& name, SkinFrame& slot, ImageCache& cache, bool readPixelForPixel, QSize atLeast,
                        QSize crop) {
    if (loadSkinImage(name + QLatin1String(kDenseSuffix), slot, cache, atLeast, crop)) return true;
    SkinFrame plain;
    // The plain picture covers the dense face at half its size.
    if (!loadSkinImage(name, plain, cache, atLeast.isEmpty() ? atLeast : atLeast / 2, crop.isEmpty() ? crop : crop / 2))
        return false;
    if (!readPixelForPixel) {
        slot = std::move(plain);
        return true;
    }
    // The plain frame is shared with the cache and read-only, so the doubling goes into a new
    // bitmap: 100x80 becomes 200x160. The result is not cached.
    auto doubled = std::make_shared<Bitmap24>(2 * plain->width(), 2 * plain->height());
    stretchNearest(*plain, *doubled, 0, 0, doubled->width(), doubled->height());
    slot = std::move(doubled);
    return true;
}
