#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "platform/Bitmap24.h"

// Decoded skin frames by name, so that a layer step takes a decoded frame instead of
// decoding a file. At most 100 entries in the order they were added, and at most
// kBudgetBytes of pixels for all of them together; keys are whole paths without the
// extension, compared case-sensitively; an entry without an image remembers that the frame
// is missing. Emptied by every skin switch. A frame past either limit is not kept: it is
// decoded again each time it is shown.
class ImageCache {
public:
    static constexpr int kCapacity = 100;
    // 64 MB: all four layers of an animated face of 800 x 600 (the largest mask a common
    // screen takes) for 40 frames, or a 300 x 300 face for its 100 frames in full. A skin
    // beyond it costs decoding time, never more memory.
    static constexpr qint64 kBudgetBytes = 64LL * 1024 * 1024;

    struct Entry {
        QString key;
        // Shared with the layer slots that show it: a frame is never changed once decoded,
        // and a large one is held once, not once per slot and once here.
        std::shared_ptr<const Bitmap24> image;  // null: the frame is missing
    };

    // The first entry with this key, or null.
    const Entry* find(const QString& key) const;
    // Appends `image` (null: a missing marker). False when the cache is full or the image
    // would take it past its budget: the name is then neither cached nor remembered.
    bool add(const QString& key, std::shared_ptr<const Bitmap24> image);
    // The bytes of pixels held.
    qint64 bytes() const { return bytes_; }
    // How many names it has refused since the last clear.
    int refusals() const { return refusals_; }
    // Frees the images from the last entry to the first, then the keys.
    void clear();

    int size() const { return static_cast<int>(entries_.size()); }
    bool full() const { return size() >= kCapacity; }
    const Entry& at(int i) const { return entries_[static_cast<size_t>(i)]; }

private:
    std::vector<Entry> entries_;
    qint64 bytes_ = 0;
    bool noted_ = false;  // the budget was reached and logged since the last clear
    int refusals_ = 0;
};
