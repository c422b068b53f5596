// The card layer's change of table and its routing of relayed card-layer notices.

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/cardgame/CardTableView.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"

namespace {

constexpr DWORD kRoomBit80 = 0x80;
constexpr DWORD kRoomArrangesTables = 0x2;
constexpr int kPlayerNotifyFirst = 19840324;
constexpr int kPlayerNotifyLast = 19840332;
constexpr int kWatchNotifyFirst = 19840335;
constexpr int kWatchNotifyLast = 19840337;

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
    if (nId >= kPlayerNotifyFirst && nId <= kPlayerNotifyLast)
        OnPlayerNotify(nId, pInner, nInnerLen);
    else if (nId >= kWatchNotifyFirst && nId <= kWatchNotifyLast)
        OnWatchNotify(nId, pInner, nInnerLen);
}
