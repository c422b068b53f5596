#include "engine/core/MessageRing.h"

#include <algorithm>

namespace {

constexpr DWORD kInitialEntries = 16;

} // namespace

void MessageRing::Init()
{
    m_pEntries.reset(new EngineMessage[kInitialEntries]());
    m_dwCapacity = kInitialEntries;
    Clear();
}

void MessageRing::Free()
{
    m_pEntries.reset();
    m_dwCapacity = 0;
    Clear();
}

void MessageRing::Push(DWORD target, DWORD message, EngineParam p1, EngineParam p2)
{
    PushEntry(EngineMessage{target, message, p1, p2});
}

void MessageRing::PushEntry(const EngineMessage& entry)
{
    if (m_dwCapacity == 0)
        Init();
    if (m_dwCount + 1 >= m_dwCapacity)
        Grow();
    m_pEntries[m_dwWrite] = entry;
    m_dwWrite = (m_dwWrite + 1) % m_dwCapacity;
    ++m_dwCount;
}

bool MessageRing::Pop(EngineMessage* out)
{
    if (m_dwCount == 0)
        return false;
    *out = m_pEntries[m_dwRead];
    m_dwRead = (m_dwRead + 1) % m_dwCapacity;
    --m_dwCount;
    return true;
}

void MessageRing::Clear()
{
    m_dwRead = 0;
    m_dwWrite = 0;
    m_dwCount = 0;
}

void MessageRing::Grow()
{
    // The held entries move to the start of the new array in order, wherever the read
    // index stood.
    std::unique_ptr<EngineMessage[]> bigger(new EngineMessage[m_dwCapacity * 2]());
    for (DWORD i = 0; i < m_dwCount; ++i)
        bigger[i] = m_pEntries[(m_dwRead + i) % m_dwCapacity];
    m_pEntries = std::move(bigger);
    m_dwCapacity *= 2;
    m_dwRead = 0;
    m_dwWrite = m_dwCount;
}
