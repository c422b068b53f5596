#include "engine/modules/paint/ScaledImageCache.h"

const uint8_t* ScaledImageCache::Find(const ScaledImageKey& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    it->second.lastUsed = m_frame;
    return it->second.pixels.get();
}

const uint8_t* ScaledImageCache::Store(const ScaledImageKey& key, uint8_t* pixels, uint64_t bytes)
{
    Entry& entry = m_entries[key];
    if (entry.pixels)
        m_bytes -= entry.bytes;
    entry.pixels.reset(pixels);
    entry.bytes = bytes;
    entry.lastUsed = m_frame;
    m_bytes += bytes;
    return pixels;
}

const RotatedImage* ScaledImageCache::FindRotated(const RotatedImageKey& key)
{
    auto it = m_rotated.find(key);
    if (it == m_rotated.end())
        return nullptr;
    it->second.lastUsed = m_frame;
    return &it->second.image;
}

const RotatedImage* ScaledImageCache::StoreRotated(const RotatedImageKey& key, RotatedImage rotated)
{
    RotatedEntry& entry = m_rotated[key];
    m_bytes -= entry.bytes;
    entry.bytes = rotated.GetBytes();
    entry.image = std::move(rotated);
    entry.lastUsed = m_frame;
    m_bytes += entry.bytes;
    return &entry.image;
}

template <class Map, class Drop> void ScaledImageCache::EraseIf(Map& entries, const Drop& drop)
{
    for (auto it = entries.begin(); it != entries.end();) {
        if (drop(it->first, it->second)) {
            m_bytes -= it->second.bytes;
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledImageCache::Forget(const ImageRecord* record)
{
    EraseIf(m_entries, [record](const ScaledImageKey& key, const Entry&) { return key.record == record; });
    EraseIf(m_rotated,
            [record](const RotatedImageKey& key, const RotatedEntry&) { return key.source.record == record; });
}

void ScaledImageCache::EndFrame()
{
    ++m_frame;
    // Entries not used for kIdleFrames go; over the byte bound, everything not used in
    // the frame just drawn goes as well.
    const bool over = m_bytes > kMaxBytes;
    const auto idle = [this, over](const auto&, const auto& entry) {
        const uint64_t frames = m_frame - entry.lastUsed;
        return frames > kIdleFrames || (over && frames > 1);
    };
    EraseIf(m_entries, idle);
    EraseIf(m_rotated, idle);
}

void ScaledImageCache::Clear()
{
    m_entries.clear();
    m_rotated.clear();
    m_bytes = 0;
}
