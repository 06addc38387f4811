#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "platform/Bitmap24.h"

// Decoded skin frames by name, so that a layer step takes a decoded frame instead of
// decoding a file. At most 100 entries in the order they were added; keys are whole paths without
// the extension, compared case-sensitively; an entry without an image remembers that the
// frame is missing. Emptied by every skin switch.
class ImageCache {
public:
    static constexpr int kCapacity = 100;

    struct Entry {
        QString key;
        // Shared with the layer slots that show it: a frame is never changed once decoded,
        // and a large one is held once, not once per slot and once here.
        std::shared_ptr<const Bitmap24> image;  // null: the frame is missing
    };

    // The first entry with this key, or null.
    const Entry* find(const QString& key) const;
    // Appends `image` (null: a missing marker). False when the cache is full: the name is
    // then neither cached nor remembered.
    bool add(const QString& key, std::shared_ptr<const Bitmap24> image);
    // Frees the images from the last entry to the first, then the keys.
    void clear();

    int size() const { return static_cast<int>(entries_.size()); }
    bool full() const { return size() >= kCapacity; }
    const Entry& at(int i) const { return entries_[static_cast<size_t>(i)]; }

private:
    std::vector<Entry> entries_;
};
