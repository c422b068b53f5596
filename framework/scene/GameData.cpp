/*
 * Keeps count of forced-exit requests and the last one's tick.
 */
#include "framework/scene/GameData.h"

void CGameData::Reset()
{
    m_nForceQuitCount = 0;
    m_dwExitRequestTick = 0;
}

void CGameData::CountForceQuitRequest(DWORD dwTick)
{
    ++m_nForceQuitCount;
    m_dwExitRequestTick = dwTick;
}
