/*
 * Holds decoded frames in one list, searched from the front. A refused add() leaves the entries
 * and the byte total as they were, so the caller can still show its own image.
 */
#include "skins/ImageCache.h"

#include "platform/Logging.h"

const ImageCache::Entry* ImageCache::find(const QString& key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

namespace {
qint64 pixelBytes(const Bitmap24* image) { return image ? qint64{image->stride()} * image->height() : 0; }
}  // namespace

bool ImageCache::add(const QString& key, std::shared_ptr<const Bitmap24> image) {
    if (full()) {
        ++refusals_;
        return false;
    }
    const qint64 cost = pixelBytes(image.get());
    // An exact fit is still accepted. A missing marker costs 0 bytes, so only the entry limit can
    // refuse it.
    if (bytes_ + cost > kBudgetBytes) {
        ++refusals_;
        if (!noted_)
            qCDebug(lcSkins) << "the skin's frames pass" << kBudgetBytes / (1024 * 1024)
                             << "MB: frames from" << key << "on are decoded when shown, not kept";
        noted_ = true;
        return false;
    }
    bytes_ += cost;
    entries_.push_back({key, std::move(image)});
    return true;
}

void ImageCache::clear() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->image.reset();
    entries_.clear();
    bytes_ = 0;
    noted_ = false;
    refusals_ = 0;
}
