#include "engine/core/EngineLock.h"

EngineLock::EngineLock() { InitializeCriticalSection(&m_section); }

EngineLock::~EngineLock()
{
    if (m_nHeld != 0)
        LeaveCriticalSection(&m_section);
    DeleteCriticalSection(&m_section);
}

void EngineLock::Lock()
{
    EnterCriticalSection(&m_section);
    ++m_nHeld;
}

void EngineLock::Unlock()
{
    m_nHeld = 0;
    LeaveCriticalSection(&m_section);
}
