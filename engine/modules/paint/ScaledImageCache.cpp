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

void ScaledImageCache::Forget(const ImageRecord* record)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.record == record) {
            m_bytes -= it->second.bytes;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledImageCache::EndFrame()
{
    ++m_frame;
    // Entries not used for kIdleFrames go; over the byte bound, everything not used in
    // the frame just drawn goes as well.
    const bool over = m_bytes > kMaxBytes;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const uint64_t idle = m_frame - it->second.lastUsed;
        if (idle > kIdleFrames || (over && idle > 1)) {
            m_bytes -= it->second.bytes;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledImageCache::Clear()
{
    m_entries.clear();
    m_bytes = 0;
}
