// The table view's info box in the top left corner: the game's facts, or the match's.

#include "cardtable/cardgame/CardTableView.h"
#include "engine/objects/CanvasObject.h"
#include "framework/app/GameApp.h"

// Feeds the corner info box and keeps the resulting canvas in m_pInfoBox. ShowGameInfoBox hands
// over to ShowMatchInfoBox in a match. Both read the table through the virtual GetShownTable,
// whose null answer here makes them return before drawing, so a derived view has to override it.
TableInfo* CCardTableView::GetShownTable() { return nullptr; }

void CCardTableView::ShowGameInfoBox()
{
    CGameApp* pApp = GetApp();
    if (pApp && pApp->IsMatch()) {
        ShowMatchInfoBox();
        return;
    }
    const TableInfo* pTable = GetShownTable();
    if (!pTable)
        return;
    RECT view{};
    GetRect(&view);
    m_GameInfoBox.ShowGameInfo(*pTable, view);
    m_pInfoBox = m_GameInfoBox.GetCanvas();
}

void CCardTableView::ShowMatchInfoBox()
{
    CGameApp* pApp = GetApp();
    const TableInfo* pTable = GetShownTable();
    if (!pApp || !pTable)
        return;
    MatchInfoFacts facts;
    // Only whether seat info exists is passed on, not the record.
    facts.bHasSeat = pApp->FindSeatInfo(pApp->GetUserID()) != nullptr;
    facts.bReplay = pApp->IsReplayMode();
    facts.format = pApp->GetMatchFormatName();
    facts.description = pApp->GetMatchFormatDesc();
    RECT view{};
    GetRect(&view);
    m_GameInfoBox.ShowMatchInfo(*pTable, view, facts);
    m_pInfoBox = m_GameInfoBox.GetCanvas();
}
