#include "skins/ImageCache.h"

const ImageCache::Entry* ImageCache::find(const QString& key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

bool ImageCache::add(const QString& key, std::shared_ptr<const Bitmap24> image) {
    if (full()) return false;
    entries_.push_back({key, std::move(image)});
    return true;
}

void ImageCache::clear() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->image.reset();
    entries_.clear();
}
