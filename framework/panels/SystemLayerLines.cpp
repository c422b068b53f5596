// The side column's chat and notice lines, and the sending of the player's own chat.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/AdvertBar.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/SystemLayer.h"
#include "framework/protocol/BodyRead.h"
#include "framework/protocol/CoreProperties.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/TableNotices.h"
#include "framework/protocol/TextField.h"
#include "platform/win/Clock.h"
#include "rules/TableInfo.h"

namespace {

constexpr int WELCOME_COLOR = 10715996;
constexpr int SEAT_COLOR = 255;
constexpr int WATCHER_COLOR = 2906200;
constexpr const char* MEMBER_BADGE = "<m=lx蓝钻>";
constexpr const char* PRIVILEGED_STYLE = "<c=255,e=b,s=240>";
constexpr const char* LOTTERY_TAIL = "剩余：%d, 已玩：%d, %d局一抽, 最大：%d, 已用：%d\r\n";
constexpr int TABLE_MESSAGE_PLAIN = 2;
constexpr int TABLE_MESSAGE_CHAT = 8;
constexpr size_t CHAT_BUFFER_SIZE = 256;

// The record at the front of a body, its bytes past the body's end zero; all zero without one.
template <typename T> T Record(const BYTE* pRecord, int nLen)
{
    return pRecord && nLen > 0 ? BodyRecord<T>(pRecord, nLen) : T{};
}

// A record's word at a byte offset; 0 past the record's end.
int32_t Word(const BYTE* pRecord, int nLen, int nOffset)
{
    if (!pRecord || nOffset < 0 || nOffset + 4 > nLen)
        return 0;
    return BodyWord(pRecord, nOffset);
}

// A record's text at nOffset, no further than nEnd (or the record's end).
std::string Text(const BYTE* pRecord, int nLen, int nOffset, int nEnd = INT32_MAX)
{
    return BodyText(pRecord, std::min(nLen, nEnd), nOffset);
}

std::string Name(CGameApp* pApp, int nUserID) { return EscapeMarkup(pApp->GetUserName(nUserID)); }

std::string DisplayName(CGameApp* pApp, const PlayerRecord& record)
{
    return EscapeMarkup(pApp->GetUserDisplayName(record.nUserID));
}

std::string LotteryLine(const char* pszHead, int nRemaining, int nPlayed, int nRounds, int nMaximum, int nUsed)
{
    return std::string(pszHead) + FormatText(LOTTERY_TAIL, nRemaining, nPlayed, nRounds, nMaximum, nUsed);
}

// The table number as players count them, from 1; wide, as a number from the server may be
// any word.
long long ShownTableNO(int32_t nTableNO) { return static_cast<long long>(nTableNO) + 1; }

} // namespace

void CSystemLayer::WriteWelcomeLine()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const std::string welcome = EscapeMarkup(pApp->GetWelcomeName());
    const std::string room = EscapeMarkup(pApp->GetRoomName());
    if (IsRandomTablePlayer())
        AddChatText(FormatText(" 欢迎来到 <s=180,c=%d,e=b>%s\r\n<> 您的位置：%s\r\n", WELCOME_COLOR, welcome.c_str(),
                               room.c_str()));
    else
        AddChatText(FormatText(" 欢迎来到 <s=180,c=%d,e=b>%s\r\n<> 您的位置：%s 第%lld桌\r\n", WELCOME_COLOR,
                               welcome.c_str(), room.c_str(), ShownTableNO(pApp->GetTableNO())));
}

void CSystemLayer::SendChat(LPCSTR lpszText)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !lpszText)
        return;
    const int nOwn = pApp->GetUserID();
    const BOOL bMember = pApp->IsUserFlag1(nOwn);
    const BOOL bPrivileged = pApp->IsUserFlag1000(nOwn);
    char szLine[CHAT_BUFFER_SIZE] = {};
    // A byte count, but never half a double-byte character.
    SetFieldText(szLine, lpszText, bMember ? CHAT_MEMBER_LINE_MAX : CHAT_LINE_MAX);
    if (!szLine[0])
        return;
    if (!bPrivileged && !pApp->IsOfflineTest()) {
        const DWORD dwNow = GetTickCount();
        if (dwNow - m_dwLastChatTick < CHAT_THROTTLE_MS)
            return;
        m_dwLastChatTick = dwNow;
    }
    if (CInputBar* pBar = FindInputBar())
        pBar->ClearInput();
    if (pApp->OnChatCommand(szLine))
        return;
    if (CGameConnection* pConnection = pApp->GetConnection())
        pConnection->SendChat(szLine);
    if (!pApp->IsOfflineTest())
        return;
    const int nColor = GetIntProperty(PROPERTY_OWN_CHAT);
    const std::string style = bPrivileged ? PRIVILEGED_STYLE : FormatText("<c=%d>", nColor);
    AddToChatBox(FormatText("%s<c=%d>我说: %s%s<><>\r\n", bMember ? MEMBER_BADGE : " ", nColor, style.c_str(),
                            PeerText(szLine).c_str()));
}

void CSystemLayer::OnChatReceived(const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !HasChatBox())
        return;
    const int nSender = Record<ChatBody>(pRecord, nLen).head.nUserId;
    const std::string badge =
        FormatText("%s<c=%d>", pApp->IsUserFlag1(nSender) ? " <m=lx蓝钻>" : " ", GetIntProperty(PROPERTY_OTHER_NAME));
    const std::string style =
        pApp->IsUserFlag1000(nSender) ? PRIVILEGED_STYLE : FormatText("<c=%d>", GetIntProperty(PROPERTY_RECEIVED_CHAT));
    AddToChatView(FormatText("%s%s说: %s%s\n", badge.c_str(), Name(pApp, nSender).c_str(), style.c_str(),
                             PeerText(Text(pRecord, nLen, offsetof(ChatBody, szText))).c_str()));
}

void CSystemLayer::OnTableMessage(const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !HasChatBox())
        return;
    const auto notice = Record<PlayerStatusNotice>(pRecord, nLen);
    const int nSender = notice.nUserID;
    const std::string text = Text(pRecord, nLen, offsetof(PlayerStatusNotice, szText));
    const int nKind = notice.nKind;
    if (nKind == TABLE_MESSAGE_PLAIN) {
        AddToChatView(text);
        return;
    }
    if (nKind != TABLE_MESSAGE_CHAT)
        return;
    const std::string name = Name(pApp, nSender);
    if (name.empty())
        return;
    const char* pszBadge = pApp->IsUserFlag1(nSender) ? " <m=lx蓝钻>" : " ";
    const char* pszStyle = pApp->IsUserFlag1000(nSender) ? PRIVILEGED_STYLE : "";
    const std::string safe = PeerText(text);
    // Each line ends itself, as a received chat line does, or the next one runs on in it.
    if (nSender == pApp->GetUserID())
        AddToChatView(
            FormatText("%s<c=%d>我说: %s%s\n", pszBadge, GetIntProperty(PROPERTY_OWN_CHAT), pszStyle, safe.c_str()));
    else
        AddToChatView(FormatText("%s<c=%d>%s说: %s%s\n", pszBadge, GetIntProperty(PROPERTY_OTHER_NAME), name.c_str(),
                                 pszStyle, safe.c_str()));
}

void CSystemLayer::OnAmuletSkill(const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !(Word(pRecord, nLen, 0) & 1))
        return;
    const int nChairs = std::clamp(pApp->GetChairCount(), 0, PLAYER_CHAIR_MAX);
    const int nColor = GetIntProperty(PROPERTY_OTHER_NAME);
    for (int i = 0; i < nChairs; ++i) {
        const int nUser = Word(pRecord, nLen, 4 + 4 * i);
        const int nPoints = Word(pRecord, nLen, 36 + 4 * i);
        if (!pApp->IsUserFlag1(nUser) || nPoints <= 0)
            continue;
        AddToChatBox(FormatText(" <m=lx蓝钻><c=%d>%s<>发动<c=%d>会员积分护身符<>技能，补回<c=%d>%d<>分\r\n", nColor,
                                Name(pApp, nUser).c_str(), nColor, 255, nPoints));
    }
}

void CSystemLayer::OnPlayerEnter(PlayerRecord* pRecord)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pRecord)
        return;
    const std::string name = DisplayName(pApp, *pRecord);
    if (IsRandomTablePlayer())
        AddChatText(FormatText(" <c=%d>%s进入 \r\n", SEAT_COLOR, name.c_str()));
    else
        AddChatText(
            FormatText(" <c=%d>%s进入第%lld桌 \r\n", SEAT_COLOR, name.c_str(), ShownTableNO(pRecord->nTableNO)));
    if (CAdvertBar* pAdvert = FindAdvertBar())
        pAdvert->OnScoresChanged();
}

void CSystemLayer::OnPlayerLeave(PlayerRecord* pRecord)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pRecord)
        return;
    const std::string name = DisplayName(pApp, *pRecord);
    if (IsRandomTablePlayer())
        AddChatText(FormatText(" <c=%d>%s离开 \r\n", SEAT_COLOR, name.c_str()));
    else
        AddChatText(
            FormatText(" <c=%d>%s离开第%lld桌 \r\n", SEAT_COLOR, name.c_str(), ShownTableNO(pRecord->nTableNO)));
    // The seat is free again.
    *pRecord = PlayerRecord{};
    ClearScoresOfAdvertBar();
}

void CSystemLayer::OnLookOnEnter(PlayerRecord* pRecord)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pRecord || pApp->IsUserFlag1000(pRecord->nUserID))
        return;
    AddChatText(FormatText(" <c=%d>%s进入旁观 \r\n", WATCHER_COLOR, DisplayName(pApp, *pRecord).c_str()));
}

void CSystemLayer::OnLookOnLeave(PlayerRecord* pRecord)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pRecord || pApp->IsUserFlag1000(pRecord->nUserID))
        return;
    AddChatText(FormatText(" <c=%d>%s退出旁观 \r\n", WATCHER_COLOR, DisplayName(pApp, *pRecord).c_str()));
}

void CSystemLayer::OnRandomTable()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    if (IsRandomTablePlayer())
        AddChatText(" <c=255>随机分桌成功，游戏开始\r\n");
    else
        AddChatText(FormatText(" <c=255>您已经被随机分配到第%lld桌\r\n", ShownTableNO(pApp->GetTableNO())));
    ClearScoresOfAdvertBar();
}

void CSystemLayer::OnTableChanged()
{
    if (CGameApp* pApp = CGameApp::Current())
        AddChatText(FormatText(" <c=255>您已经被换到第%lld桌\r\n", ShownTableNO(pApp->GetTableNO())));
    ClearScoresOfAdvertBar();
}

void CSystemLayer::ClearScoresOfAdvertBar()
{
    CGameApp* pApp = CGameApp::Current();
    CAdvertBar* pAdvert = FindAdvertBar();
    if (!pApp || !pAdvert)
        return;
    pApp->ClearScoreHistory();
    pAdvert->OnScoresChanged();
}

void CSystemLayer::OnSilverNotice(const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const int nUser = Word(pRecord, nLen, 0);
    const int nAmount = Word(pRecord, nLen, 12);
    const int nNow = Word(pRecord, nLen, 16);
    const std::string name = Name(pApp, nUser);
    switch (Word(pRecord, nLen, 8)) {
    case 1:
        AddChatText(FormatText(" <z=lx系统通知> <c=255>%s<>从保险箱中取出<c=255>%d<>两银子, 现有<c=255>%d<>两银子 \r\n",
                               name.c_str(), nAmount, nNow));
        break;
    case 2:
        AddChatText(FormatText(" <z=lx系统通知> <c=255>%s<>存入<c=255>%d<>两银子到保险箱, 现有<c=255>%d<>两银子 \r\n",
                               name.c_str(), nAmount, nNow));
        break;
    case 3:
        AddChatText(FormatText(" <z=lx系统通知> <c=255>%s<>领取了低保到%s, 共<c=255>%d<>两银子 \r\n", name.c_str(),
                               "游戏", nAmount));
        break;
    case 4:
        if (nUser == pApp->GetUserID())
            AddChatText(FormatText(" <z=lx系统通知> 您领取了<c=255>%d<>两银子奖励到游戏, 现有<c=255>%d<>两银子 \r\n",
                                   nAmount, nNow));
        else
            AddChatText(
                FormatText(" <z=lx系统通知> <c=255>%s<>领取了<c=255>%d<>两银子奖励到游戏, 现有<c=255>%d<>两银子 \r\n",
                           name.c_str(), nAmount, nNow));
        break;
    default:
        break;
    }
    const int nBase = Word(pRecord, nLen, 20);
    DWORD dwSize = 0;
    const TableInfo* pTable = pApp->GetTableInfo(&dwSize);
    const int nCurrent = pTable && dwSize >= sizeof(TableInfo) ? pTable->Start.nBaseDeposit : 0;
    if (nBase > 0 && nBase != nCurrent)
        AddChatText(FormatText(" <z=lx系统通知> 当前基础银为<c=255>%d<>两 \r\n", nBase));
}

void CSystemLayer::OnRechargeNotice(const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const int nUser = Word(pRecord, nLen, 0);
    const int nMode = Word(pRecord, nLen, 4);
    const int nGameID = Word(pRecord, nLen, 12);
    const int nTotal = Word(pRecord, nLen, 24);
    const int nAmount = Word(pRecord, nLen, 32);
    const int nFlags = Word(pRecord, nLen, 40);
    const char* pszLead = (nFlags & 1) ? "充值成功 " : (nFlags & 2) ? "充值活动奖励成功 " : "";
    const char* pszItem = nullptr;
    const char* pszGain = nullptr;
    switch (Word(pRecord, nLen, 8)) {
    case 0:
        pszItem = "银子<c=255>%d<>两";
        pszGain = "%s得到了<c=255>%d<>两银子, 现有<c=255>%d<>两银子 \r\n";
        break;
    case 1:
        pszItem = "积分<c=255>%d<>";
        pszGain = "%s得到了<c=255>%d<>积分, 现有<c=255>%d<>积分 \r\n";
        break;
    case 2:
        pszItem = "通宝<c=255>%d<>";
        pszGain = "%s得到了<c=255>%d<>通宝, 现有<c=255>%d<>通宝 \r\n";
        break;
    default:
        AddChatText(" <z=lx系统通知> 充值成功 \r\n");
        return;
    }
    const std::string item = FormatText(pszItem, nAmount);
    const std::string gain = FormatText(pszGain, pszLead, nAmount, nTotal);
    switch (nMode) {
    case 0:
        AddChatText(FormatText(" <z=lx系统通知> 您%s得到了%s, 请到保险箱领取 \r\n", pszLead, item.c_str()));
        break;
    case 1:
        AddChatText(FormatText(" <z=lx系统通知> 您%s得到了%s, 请到后备箱领取 \r\n", pszLead, item.c_str()));
        break;
    case 2:
        if (nGameID != pApp->GetHallArg1())
            AddChatText(FormatText(" <z=lx系统通知> 您在其他游戏%s", gain.c_str()));
        else if (nUser == pApp->GetUserID())
            AddChatText(FormatText(" <z=lx系统通知> 您%s", gain.c_str()));
        else
            AddChatText(FormatText(" <z=lx系统通知> 玩家【%s】%s", Name(pApp, nUser).c_str(), gain.c_str()));
        break;
    default:
        break;
    }
}

void CSystemLayer::OnLotteryState(const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const std::string text = Text(pRecord, nLen, 40);
    if (!text.empty()) {
        AddChatText(text);
        return;
    }
    AddChatText(LotteryLine(FormatText("myID=%d, ntfID=%d, \r\n", pApp->GetUserID(), Word(pRecord, nLen, 0)).c_str(),
                            Word(pRecord, nLen, 4), Word(pRecord, nLen, 8), Word(pRecord, nLen, 12),
                            Word(pRecord, nLen, 16), Word(pRecord, nLen, 20)));
}

void CSystemLayer::OnLotteryCount(const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const std::string text = Text(pRecord, nLen, 24);
    if (!text.empty()) {
        AddChatText(text);
        return;
    }
    AddChatText(LotteryLine(FormatText("myID=%d, ntfID=%d, \r\n", pApp->GetUserID(), Word(pRecord, nLen, 0)).c_str(),
                            Word(pRecord, nLen, 12), Word(pRecord, nLen, 16), Word(pRecord, nLen, 8),
                            Word(pRecord, nLen, 4), Word(pRecord, nLen, 20)));
}

void CSystemLayer::OnLotteryResult(const BYTE* pRecord, int nLen)
{
    const int nResult = Word(pRecord, nLen, 4);
    const int nPrize = Word(pRecord, nLen, 8);
    const std::string prize = Text(pRecord, nLen, 32, 48);
    if (nResult < 0 || (nResult == 0 && nPrize == 0)) {
        AddChatText(FormatText(" <z=lx系统通知> %s\r\n", prize.c_str()));
        return;
    }
    const std::string code = Text(pRecord, nLen, 48);
    const std::string head = code.empty() ? FormatText("抽中%s%d\r\n", prize.c_str(), nPrize)
                                          : FormatText("抽中%s, 代号%s\r\n", prize.c_str(), code.c_str());
    AddChatText(LotteryLine(head.c_str(), Word(pRecord, nLen, 12), Word(pRecord, nLen, 20), Word(pRecord, nLen, 24),
                            Word(pRecord, nLen, 28), Word(pRecord, nLen, 16)));
}

void CSystemLayer::OnLotteryBroadcast(const BYTE* pRecord, int nLen)
{
    if (Word(pRecord, nLen, 16) != 1)
        return;
    AddChatText(FormatText(" <z=lx系统通知> 收到广播[抽奖]\r\n来自:%s, 信息:%s\r\n",
                           EscapeMarkup(Text(pRecord, nLen, 20, 52)).c_str(), Text(pRecord, nLen, 52).c_str()));
}

void CSystemLayer::OnServerNotice(const BYTE* pRecord, int nLen)
{
    AddChatText(FormatText(" <z=lx系统通知> %s\r\n", Text(pRecord, nLen, 16).c_str()));
}

void CSystemLayer::OnTaskAwardFailed(const BYTE* pRecord, int nLen)
{
    if (Word(pRecord, nLen, 32) != 0)
        return;
    AddChatText(FormatText(" <z=lx系统通知> 任务领奖失败：<c=255>%s<>\r\n", Text(pRecord, nLen, 8, 32).c_str()));
}
