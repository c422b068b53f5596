#include "engine/core/EngineModule.h"

#include "engine/core/GameCore.h"

EngineModule::~EngineModule() = default;

DWORD EngineModule::GetQueueLimit() { return 8192; }

int EngineModule::Tick(DWORD now)
{
    if (!(m_dwFlags & MODULE_FLAG_ENABLED))
        return 0;
    if (now - m_dwLastTick > m_dwInterval) {
        m_dwLastTick = now;
        Update();
    }
    return 1;
}

void EngineModule::SetGuarded(BOOL on)
{
    if (on)
        m_dwFlags |= MODULE_FLAG_GUARDED;
    else
        m_dwFlags &= ~MODULE_FLAG_GUARDED;
}

void EngineModule::AttachCore(GameCore* core)
{
    m_pCore = core;
    ++m_dwRefCount;
}

DWORD EngineModule::ReleaseRef()
{
    if (m_dwRefCount > 0)
        --m_dwRefCount;
    return m_dwRefCount;
}

void EngineModule::CollectMessages(std::list<EngineMessage>& posted)
{
    const DWORD id = GetId();
    if (m_ring.Size() > GetQueueLimit()) {
        SendCoreMessage(MODULE_ID_FAULT_LISTENER, FAULT_RING_OVERFLOW, id, 0);
        m_ring.Clear();
    }
    for (auto it = posted.begin(); it != posted.end();) {
        if (it->dwTarget == id) {
            m_ring.PushEntry(*it);
            it = posted.erase(it);
        } else {
            ++it;
        }
    }
}

void EngineModule::DrainMessages()
{
    EngineMessage message;
    while (m_ring.Pop(&message))
        OnMessage(message.dwMessage, message.p1, message.p2);
    m_ring.Clear();
}

EngineModule* EngineModule::FindModule(DWORD id) { return m_pCore ? m_pCore->FindModule(id) : nullptr; }

int EngineModule::SendCoreMessage(DWORD target, DWORD message, EngineParam p1, EngineParam p2)
{
    return m_pCore ? m_pCore->SendMessage(target, message, p1, p2) : 0;
}

int EngineModule::PostCoreMessage(DWORD target, DWORD message, EngineParam p1, EngineParam p2)
{
    return m_pCore ? m_pCore->PostMessage(target, message, p1, p2) : 0;
}
