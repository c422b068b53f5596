#pragma once
// Scaled copies of cached images, so that a sprite drawn at the same size frame after
// frame is resized once. Keyed by record, serial, source rectangle (the frame is part of
// its y), drawn size and smoothing; only cached images (serial 2 and up) are kept here,
// never canvases, whose pixels change in place. Old entries are dropped by EndFrame.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

#include "engine/modules/paint/ImageRecord.h"

struct ScaledImageKey {
    const ImageRecord* record;
    uint32_t serial;
    int32_t x, y, width, height; // source rectangle
    int32_t drawWidth, drawHeight;
    bool smooth;

    auto Tie() const { return std::tie(record, serial, x, y, width, height, drawWidth, drawHeight, smooth); }
    bool operator<(const ScaledImageKey& other) const { return Tie() < other.Tie(); }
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
    // Drops every entry of a record (released or replaced).
    void Forget(const ImageRecord* record);
    // Ends a frame: drops entries unused for a while and keeps the total bounded.
    void EndFrame();
    void Clear();

    size_t GetCount() const { return m_entries.size(); }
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

    static constexpr uint64_t kIdleFrames = 300;
    static constexpr uint64_t kMaxBytes = uint64_t(96) << 20;

    std::map<ScaledImageKey, Entry> m_entries;
    uint64_t m_bytes = 0;
    uint64_t m_frame = 0;
};
