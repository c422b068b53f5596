#pragma once
// Scaled and rotated copies of cached images, so that a sprite drawn at the same size and
// angle frame after frame is resized and turned once. Keyed by record, serial, source
// rectangle (the frame is part of its y), drawn size and smoothing, and a rotation's angle;
// only cached images (serial 2 and up) are kept here, never canvases, whose pixels change
// in place. Old entries are dropped by EndFrame.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/RotatedImage.h"

struct ScaledImageKey {
    const ImageRecord* record;
    uint32_t serial;
    int32_t x, y, width, height; // source rectangle
    int32_t drawWidth, drawHeight;
    bool smooth;

    auto Tie() const { return std::tie(record, serial, x, y, width, height, drawWidth, drawHeight, smooth); }
    bool operator<(const ScaledImageKey& other) const { return Tie() < other.Tie(); }
};

// A rotation of the key's source: the scaled copy when scaled, else the image itself.
struct RotatedImageKey {
    ScaledImageKey source;
    bool scaled;
    double angle;

    auto Tie() const { return std::tuple_cat(source.Tie(), std::tie(scaled, angle)); }
    bool operator<(const RotatedImageKey& other) const { return Tie() < other.Tie(); }
};

class ScaledImageCache {
public:
    ScaledImageCache() = default;
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    // The scaled pixels for the key, or null; marks the entry used in this frame.
    const uint8_t* Find(const ScaledImageKey& key);
    // Takes ownership of pixels (malloc'd, `bytes` long) and returns them.
    const uint8_t* Store(const ScaledImageKey& key, uint8_t* pixels, uint64_t bytes);
    // The rotated image for the key, or null; marks the entry used in this frame.
    const RotatedImage* FindRotated(const RotatedImageKey& key);
    const RotatedImage* StoreRotated(const RotatedImageKey& key, RotatedImage rotated);
    // Drops every entry of a record (released or replaced).
    void Forget(const ImageRecord* record);
    // Ends a frame: drops entries unused for a while and keeps the total bounded.
    void EndFrame();
    void Clear();

    size_t GetCount() const { return m_entries.size(); }
    size_t GetRotatedCount() const { return m_rotated.size(); }
    uint64_t GetBytes() const { return m_bytes; }

private:
    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    struct Entry {
        std::unique_ptr<uint8_t, FreeDeleter> pixels;
        uint64_t bytes;
        uint64_t lastUsed;
    };
    struct RotatedEntry {
        RotatedImage image;
        uint64_t bytes = 0;
        uint64_t lastUsed = 0;
    };

    // Erases the entries of a map for which drop(key, entry) holds, keeping the byte count.
    template <class Map, class Drop> void EraseIf(Map& entries, const Drop& drop);

    static constexpr uint64_t kIdleFrames = 300;
    static constexpr uint64_t kMaxBytes = uint64_t(96) << 20;

    std::map<ScaledImageKey, Entry> m_entries;
    std::map<RotatedImageKey, RotatedEntry> m_rotated;
    uint64_t m_bytes = 0;
    uint64_t m_frame = 0;
};
