// The game view's waiting picture and rules pages.

#include "cardtable/game/BoxEvents.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/WaitingText.h"
#include "engine/modules/input/InputState.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/WidgetSupport.h"
#include "framework/scene/GameData.h"

void CVkBrGameView::ShowWaitingText()
{
    CGameData* pData = GetGameData();
    RECT view{};
    GetRect(&view);
    ShowWaitingPicture(this, m_pWaitingPicture, pData ? pData->GetTableStatus() : 0, view);
}

void CVkBrGameView::HideWaitingText() { HideWaitingPicture(this, m_pWaitingPicture); }

void CVkBrGameView::CentreWaitingText()
{
    RECT view{};
    GetRect(&view);
    CentreInView(m_pWaitingPicture, view);
}

void CVkBrGameView::OpenRulesBoard()
{
    RECT view{};
    GetRect(&view);
    m_RulesPanel.Toggle(view);
}

void CVkBrGameView::CentreRulesPanel()
{
    RECT view{};
    GetRect(&view);
    m_RulesPanel.Centre(view);
}

void CVkBrGameView::OnRulesBoardEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_RULES_PREVIOUS:
        m_RulesPanel.PreviousPage();
        break;
    case EVENT_RULES_NEXT:
        m_RulesPanel.NextPage();
        break;
    case EVENT_RULES_CLOSE:
        m_RulesPanel.Close();
        break;
    case EVENT_RULES_DRAG:
        if (const InputState* pState = EventInputState(*this, event))
            m_RulesPanel.Drag(pState->dx, pState->dy);
        break;
    default:
        break;
    }
}
