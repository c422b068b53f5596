// The table view's one door for game requests to the server, its selection helpers on
// the own hand, and its handlers of rankings, the match result board and the end of a
// match round.

#include "cardtable/cardgame/CardTableView.h"

#include "cardtable/cardgame/CardGameConnection.h"
#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/EventQueue.h"
#include "framework/app/GameApp.h"
#include "framework/app/NotifySink.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameGlobals.h"

DWORD CCardTableView::SendGameRequest(DWORD dwId, DWORD nLength, const void* pBody, int nWait)
{
    CGameApp* pApp = GetApp();
    CCardGameConnection* pConnection = GetCardConnection();
    if (!pConnection)
        return CODE_REQUEST_FAILED;
    if (!nWait)
        return pConnection->SendGameRequest(dwId, nLength, pBody, 0);
    BYTE* pReply = nullptr;
    DWORD nReplyLength = nLength;
    int bSuccess = 0;
    const DWORD dwCode = pConnection->SendGameRequestWait(dwId, &pReply, &nReplyLength, pBody, &bSuccess);
    if (pReply) {
        if (CNotifySink* pNotify = pApp->GetNotify())
            pNotify->DispatchNotify(NOTIFY_RELAYED, pReply, static_cast<int>(nReplyLength));
        CGameConnection::FreeReply(pReply);
    }
    return dwCode;
}

void CCardTableView::PostGameRequest(DWORD dwId, DWORD nLength, const void* pBody)
{
    // The code only says whether the bytes went out; the table moves on the server's
    // notifications, so a lost step leaves nothing here to undo.
    static_cast<void>(SendGameRequest(dwId, nLength, pBody, 0));
}

void CCardTableView::UnselectAll()
{
    for (CCardSprite* pSprite : m_pCards) {
        if (!IsOwnHandCard(pSprite) || !pSprite->m_bSelected)
            continue;
        pSprite->m_bFlying = FALSE;
        pSprite->m_bSelected = FALSE;
        pSprite->Redraw();
    }
    m_nSelectedCount = 0;
}

void CCardTableView::SelectCards(const int32_t* pIds, int nCount)
{
    CGameApp* pApp = GetApp();
    if (!pApp || !pIds)
        return;
    const int nOwnChair = pApp->GetChairNO();
    for (int i = 0; i < nCount; ++i) {
        if (pIds[i] == -1)
            continue;
        CCardSprite* pSprite = FindHandCard(nOwnChair, pIds[i]);
        if (!pSprite)
            continue;
        pSprite->m_bSelected = TRUE;
        pSprite->Redraw();
    }
}

void CCardTableView::ShowPlayerLevels()
{
    CGameApp* pApp = GetApp();
    if (!pApp)
        return;
    // The head's entry count says whether there are records; the boards only redraw
    // their plates with the values.
    const MatchRankHead& head = pApp->GetMatchRankHead();
    const MatchRankEntry* pEntries = pApp->GetMatchRankEntries();
    if (head.nEntryCount == 0) {
        if (CCardPlayerBoard* pBoard = GetBoard(0))
            pBoard->SetMatchScore(pEntries[0].nPointsA, head.nReserved0);
        return;
    }
    const int nChairs = pApp->GetTableChairs();
    for (int i = 0; i < nChairs && i < MATCH_RANK_MAX; ++i) {
        const int nSeat = GetSeatOfChair(pApp->GetUserChair(pEntries[i].nUserID));
        if (nSeat < 0)
            return;
        if (CCardPlayerBoard* pBoard = GetBoard(nSeat))
            pBoard->SetMatchScore(pEntries[i].nPointsA, head.nReserved0);
    }
}

void CCardTableView::RedrawOwnNamePlate()
{
    if (CCardPlayerBoard* pBoard = GetBoard(0))
        pBoard->DrawNameBoard();
}

void CCardTableView::ResetIdleTable()
{
    CGameApp* pApp = GetApp();
    CGameData* pData = pApp ? pApp->GetGameData() : nullptr;
    if (!pData || pData->IsTablePlaying())
        return;
    if (EventQueue* pQueue = GetGameFrameEventQueue())
        pQueue->Next();
    pData->ResetTableInfo();
    ClearTable();
    if (pApp->GetMatchRankHead().nEntryCount == 0) {
        const int nChairs = pApp->GetTableChairs();
        for (int nChair = 1; nChair < nChairs; ++nChair)
            if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
                pBoard->ClearPlayer();
    }
    if (pApp->IsMatch())
        if (CGameConnection* pConnection = pApp->GetConnection())
            pConnection->SendRequest201221();
}
