// The version check, the enter and match-login requests, their heads and the buffers that
// keep the enter replies.

#include "framework/connection/ConnectionHost.h"
#include "framework/connection/GameConnection.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/TableNotices.h"
#include "net/HallHelpers.h"

#include <cstring>

namespace {

// The text of a notice body: up to its first zero or its end.
std::string BodyText(const BYTE* pBody, DWORD nLength)
{
    if (!pBody)
        return {};
    const char* pszText = reinterpret_cast<const char*>(pBody);
    return std::string(pszText, strnlen(pszText, nLength));
}

// The own player's record, or null.
const PlayerRecord* OwnRecord(CConnectionHost* pApp) { return pApp ? pApp->FindUser(pApp->GetUserID()) : nullptr; }

// The fields that the enter and the match-login heads share.
template <class Head> void FillSeatFields(CConnectionHost& app, const PlayerRecord& record, Head& head)
{
    head.nUserId = record.nUserID;
    head.dwUserFlags = record.dwFlags;
    head.nHallArg1 = app.GetHallArg1();
    head.nRoomId = app.GetRoomID();
    head.nTableNo = app.GetTableNO();
    head.nChairNo = app.GetChairNO();
    GetMachineUniqueID(head.szMachineId);
    head.bLookOn = app.IsLookOn();
    head.dwRoomConfigWord3 = static_cast<DWORD>(app.GetRoomConfigWord3());
}

} // namespace

BOOL CGameConnection::CheckVersion(std::string& strError, int32_t* pServerMajor, int32_t* pServerMinor)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    Reply reply;
    VersionReply version;
    if (!Request(strError, REQ_CHECK_VERSION, nullptr, 0, 1, reply) ||
        !ReadReply(reply.pBody, reply.nLength, version)) {
        strError = "服务器繁忙，请稍候再试。";
        return FALSE;
    }
    int32_t nMajor = pApp->GetMajorVersion(), nMinor = pApp->GetMinorVersion();
    if (version.nMajor == nMajor && version.nMinor == nMinor)
        return TRUE;
    if (version.nMajor > nMajor) {
        strError = "您的游戏程序太旧了,必须下载新的程序才能玩游戏。";
        if (pServerMajor)
            *pServerMajor = version.nMajor;
    } else if (version.nMajor < nMajor || version.nMinor < nMinor) {
        strError = "服务正在更新中，请稍候再试。";
    } else {
        strError = "您的游戏程序需要更新。";
        if (pServerMinor)
            *pServerMinor = version.nMinor;
    }
    return FALSE;
}

BOOL CGameConnection::Login(std::string& strError)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    LoginHead head{};
    if (!FillLoginHead(&head)) {
        strError = "对象不存在。";
        return FALSE;
    }
    Reply reply;
    if (!Request(strError, REQ_MATCH_LOGIN, &head, sizeof(head), 1, reply)) {
        strError = "服务器未回应登入请求!";
        return FALSE;
    }
    using Route = void (CConnectionHost::*)(const BYTE*, int);
    static const struct {
        DWORD dwCode;
        Route route;
    } kRoutes[] = {
        {REPLY_MATCH_ENTERED, &CConnectionHost::OnMatchEntered},
        {REPLY_MATCH_SIGN_UP, &CConnectionHost::ShowSignUpPrompt},
        {REPLY_MATCH_WASHOUT, &CConnectionHost::ShowWashout},
        {REPLY_MATCH_ENDED, &CConnectionHost::ShowMatchEnded},
        {REPLY_MATCH_LATE, &CConnectionHost::ShowMatchLate},
        {REPLY_MATCH_STARTED, &CConnectionHost::ShowMatchStarted},
        {REPLY_MATCH_SYSTEM_CANCEL, &CConnectionHost::ShowSystemCancel},
        {REPLY_MATCH_SELF_CANCEL, &CConnectionHost::ShowSelfCancel},
        {REPLY_MATCH_WAIT_CHECK, &CConnectionHost::ShowWaitSignUpCheck},
        {REPLY_MATCH_REJECTED, &CConnectionHost::ShowSystemRejected},
    };
    for (const auto& r : kRoutes) {
        if (reply.dwCode == r.dwCode) {
            (pApp->*r.route)(reply.pBody, reply.Length());
            return TRUE;
        }
    }
    if (reply.dwCode == REPLY_MATCH_CLOSE) {
        pApp->CloseWithNotice(BodyText(reply.pBody, reply.nLength).c_str());
        return TRUE;
    }
    return FALSE;
}

BOOL CGameConnection::EnterGame(std::string& strError)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    EnterGameBody body{};
    if (!FillEnterHead(&body.head) || !FillPlayerInfo(&body.info)) {
        strError = "对象不存在。";
        return FALSE;
    }
    DWORD nLength = pApp->IsRoomConfigBit6() ? sizeof(body) : sizeof(body.head);
    Reply reply;
    if (!Request(strError, REQ_ENTER_GAME, &body, nLength, 1, reply))
        return FALSE;
    switch (reply.dwCode) {
    case REPLY_ENTER_IDLE:
        pApp->SetRejoinFlag(FALSE);
        SaveGameData(reply.pBody, reply.nLength);
        pApp->OnEnterReply1(reply.pBody, reply.Length());
        return TRUE;
    case REPLY_ENTER_REJOIN:
        pApp->SetRejoinFlag(pApp->IsLookOn() ? FALSE : TRUE);
        SaveTableInfoWithPlayers(reply.pBody, reply.nLength);
        pApp->OnEnterReply2(reply.pBody, reply.Length());
        return TRUE;
    case REPLY_ENTER_PLAYING:
        pApp->SetRejoinFlag(FALSE);
        SaveTableInfo(reply.pBody, reply.nLength);
        pApp->OnEnterReply3(reply.pBody, reply.Length());
        return TRUE;
    case REPLY_RESULT_PENDING:
        strError = "进入游戏失败，请等待本局结果提交。";
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CGameConnection::FillPlayerInfo(PlayerInfo* pInfo)
{
    CConnectionHost* pApp = GetApp();
    const PlayerRecord* pRecord = OwnRecord(pApp);
    if (!pRecord)
        return FALSE;
    pApp->MakePlayerInfo(*pInfo, *pRecord);
    return TRUE;
}

BOOL CGameConnection::FillEnterHead(EnterHead* pHead)
{
    CConnectionHost* pApp = GetApp();
    const PlayerRecord* pRecord = OwnRecord(pApp);
    if (!pRecord)
        return FALSE;
    FillSeatFields(*pApp, *pRecord, *pHead);
    pHead->dwExtraObject = static_cast<DWORD>(reinterpret_cast<uintptr_t>(pApp->GetExtraObject()));
    return TRUE;
}

BOOL CGameConnection::FillLoginHead(LoginHead* pHead)
{
    CConnectionHost* pApp = GetApp();
    const PlayerRecord* pRecord = OwnRecord(pApp);
    if (!pRecord)
        return FALSE;
    FillSeatFields(*pApp, *pRecord, *pHead);
    pHead->nTableWord = pApp->GetTableHeaderWord61();
    pHead->dwRoomConfigWord = static_cast<DWORD>(pApp->GetRoomConfigWord());
    return TRUE;
}

void CGameConnection::CopyIntoBuffer(BYTE* pBuffer, DWORD nSize, const BYTE* pData, DWORD nLength)
{
    if (!pBuffer || !pData || nLength == 0)
        return;
    std::memcpy(pBuffer, pData, nLength < nSize ? nLength : nSize);
}

void CGameConnection::SaveGameData(const BYTE* pData, DWORD nLength)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return;
    DWORD nSize = 0;
    BYTE* pBuffer = pApp->GetGameDataBuffer(&nSize);
    CopyIntoBuffer(pBuffer, nSize, pData, nLength);
}

void CGameConnection::SaveTableInfo(const BYTE* pData, DWORD nLength)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return;
    DWORD nSize = 0;
    BYTE* pBuffer = reinterpret_cast<BYTE*>(pApp->GetTableInfo(&nSize));
    CopyIntoBuffer(pBuffer, nSize, pData, nLength);
}

void CGameConnection::SaveTableInfoWithPlayers(const BYTE* pData, DWORD nLength)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp || !pData || nLength == 0)
        return;
    if (!pApp->IsRoomConfigBit3() || pApp->IsLookOn()) {
        SaveTableInfo(pData, nLength);
        return;
    }
    // In a random-table room the reply begins with the other players.
    OtherPlayersHead head;
    if (!ReadReply(pData, nLength, head) || head.nCount < 0)
        return;
    uint64_t nPlayers = sizeof(head) + static_cast<uint64_t>(head.nCount) * sizeof(PlayerInfo);
    if (nPlayers > nLength)
        return; // the block announces more players than it holds
    pApp->ApplyOtherPlayers(pData, static_cast<int>(nPlayers));
    SaveTableInfo(pData + nPlayers, nLength - static_cast<DWORD>(nPlayers));
}
