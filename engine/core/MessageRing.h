#pragma once

#include "engine/core/EngineMessage.h"

#include <memory>

// A module's FIFO of posted messages. It only grows (by doubling) and restarts at index 0
// whenever it is emptied, so its entries always sit in order from the array's start.
class MessageRing {
public:
    MessageRing() { Init(); }
    MessageRing(const MessageRing&) = delete;
    MessageRing& operator=(const MessageRing&) = delete;

    // 16 zero-filled entries, indexes and count 0.
    void Init();
    void Free();
    void Push(DWORD target, DWORD message, EngineParam p1, EngineParam p2);
    void PushEntry(const EngineMessage& entry);
    // Takes the oldest entry; false when the ring is empty.
    bool Pop(EngineMessage* out);
    void Clear();
    // Entries held.
    DWORD Size() const { return m_dwCount; }

    DWORD GetCapacity() const { return m_dwCapacity; }
    DWORD GetCount() const { return m_dwCount; }
    DWORD GetWriteIndex() const { return m_dwWrite; }
    // The entry stored at `index` of the array (index below the capacity).
    const EngineMessage& At(DWORD index) const { return m_pEntries[index]; }

private:
    void Grow();

    std::unique_ptr<EngineMessage[]> m_pEntries;
    DWORD m_dwRead = 0;
    DWORD m_dwWrite = 0;
    DWORD m_dwCapacity = 0;
    DWORD m_dwCount = 0;
};
