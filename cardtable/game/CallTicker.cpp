#include "cardtable/game/CallTicker.h"

#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/UIObject.h"

namespace {

constexpr int kCallTicksPerClockRestart = 2;

} // namespace

void CCallTicker::Start()
{
    m_pView->StopAction(m_action);
    const ObjectEvent tick{m_pView->GetId(), VKBR_EVENT_CALL_TICK, 0, 0};
    m_action = m_pView->RepeatEvent(CLOCK_TICK_MS, -1, &tick);
}

void CCallTicker::Stop()
{
    m_pView->StopAction(m_action);
    m_action = 0;
}

bool CCallTicker::Tick()
{
    if (++m_nMissedTicks < kCallTicksPerClockRestart)
        return false;
    m_nMissedTicks = 0;
    return true;
}
