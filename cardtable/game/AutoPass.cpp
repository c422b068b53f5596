#include "cardtable/game/AutoPass.h"

#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/UIObject.h"

namespace {

constexpr DWORD AUTO_PASS_DELAY_MS = 1000;

} // namespace

void CAutoPass::Schedule()
{
    const ObjectEvent pass{m_pView->GetId(), VKBR_EVENT_AUTO_PASS, 0, 0};
    m_action = m_pView->Wait(AUTO_PASS_DELAY_MS, &pass);
}

void CAutoPass::Stop()
{
    m_pView->StopAction(m_action);
    m_action = 0;
}
