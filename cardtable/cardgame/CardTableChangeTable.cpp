// The card layer's change of table and its routing of relayed card-layer notices.

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"

namespace {

constexpr DWORD kRoomBit80 = 0x80;
constexpr DWORD kRoomArrangesTables = 0x2;

} // namespace

void CCardTableView::ChangeTable()
{
    CGameApp* pApp = GetApp();
    if (!pApp || !(pApp->GetRoomConfigs() & kRoomBit80) || (pApp->GetRoomConfigs() & kRoomArrangesTables))
        return;
    CGameConnection* pConnection = pApp->GetConnection();
    std::string strError;
    if (!pConnection || !pConnection->ChangeTable(strError))
        return;
    if (CCardPlayerBoard* pOwn = GetBoard(0))
        pOwn->HideReady();
    OnRoundEnd();
}

void CCardTableView::RouteCardNotify(const RelayHead& head, const BYTE* pInner, int nInnerLen)
{
    const int nId = head.nInnerID;
    if (nId >= static_cast<int>(CARD_NOTE_BACK) && nId <= static_cast<int>(CARD_NOTE_LAST))
        OnPlayerNotify(nId, pInner, nInnerLen);
    else if (nId >= static_cast<int>(CARD_WATCH_NOTE_FIRST) && nId <= static_cast<int>(CARD_WATCH_NOTE_CARDS))
        OnWatchNotify(nId, pInner, nInnerLen);
}
