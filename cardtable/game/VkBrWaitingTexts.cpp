// The game view's waiting picture and rules pages.

#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/WaitingText.h"
#include "engine/objects/PictureObject.h"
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

void CVkBrGameView::ToggleRulesPanel()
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

void CVkBrGameView::ShowPreviousRulePage() { m_RulesPanel.PreviousPage(); }

void CVkBrGameView::ShowNextRulePage() { m_RulesPanel.NextPage(); }

void CVkBrGameView::CloseRulesPanel() { m_RulesPanel.Close(); }

void CVkBrGameView::DragRulesPanel(double dx, double dy) { m_RulesPanel.Drag(dx, dy); }
