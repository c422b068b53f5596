// The requests that wait for no reply: chat, calls, match sign-up, leave requests, watch
// permission, user details and the reports to the server.

#include "framework/connection/ConnectionHost.h"
#include "framework/connection/GameConnection.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/TextField.h"
#include "net/HallHelpers.h"
#include "platform/win/Clock.h"

BOOL CGameConnection::SendChatLine(DWORD dwRequestId, LPCSTR pszText)
{
    if (!GetApp())
        return FALSE;
    ChatBody body{};
    body.head = MakeHead();
    GetMachineUniqueID(body.szMachineId);
    SetFieldText(body.szText, pszText, CHAT_TEXT_MAX);
    return Send(dwRequestId, &body, sizeof(body));
}

BOOL CGameConnection::SendChat(LPCSTR pszText) { return SendChatLine(REQ_CHAT, pszText); }

BOOL CGameConnection::SendRequest201210(LPCSTR pszText) { return SendChatLine(REQ_CHAT_201210, pszText); }

BOOL CGameConnection::CallPlayer(int32_t nUserId)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    CallPlayerBody body{};
    body.head = MakeHead();
    body.nCalledUserId = nUserId;
    body.nCalledChairNo = pApp->GetUserChair(nUserId);
    return Send(REQ_CALL_PLAYER, &body, sizeof(body));
}

BOOL CGameConnection::SendRequest201180(int32_t nValue)
{
    if (!GetApp())
        return FALSE;
    ValueBody body{};
    body.head = MakeHead();
    body.nValue = nValue;
    return Send(REQ_VALUE_201180, &body, sizeof(body));
}

BOOL CGameConnection::SendRequest201221()
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    MatchBeginBody body{};
    body.nUserId = pApp->GetUserID();
    body.nTableWord = pApp->GetTableHeaderWord61();
    body.nRoomId = pApp->GetRoomID();
    body.dwRoomConfigWord3 = pApp->GetRoomConfigWord3();
    return Send(REQ_MATCH_BEGIN, &body, sizeof(body));
}

BOOL CGameConnection::ReportNotifyFailure(DWORD dwNotifyId, const void*, DWORD nLength, const LastNotifyRecord& last)
{
    return SendNotifyFailure(dwNotifyId, nLength, last, 0);
}

BOOL CGameConnection::SendNotifyFailure(DWORD dwNotifyId, DWORD nLength, const LastNotifyRecord& last,
                                        uint32_t dwInnerId)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    NotifyFailureBody body{};
    body.nUserId = pApp->GetUserID();
    body.nRoomId = pApp->GetRoomID();
    body.nTableNo = pApp->GetTableNO();
    body.nTableNo2 = pApp->GetTableNO();
    body.bLookOn = pApp->IsLookOn();
    body.dwNotifyId = dwNotifyId;
    body.dwZero = dwInnerId;
    body.dwLength = nLength;
    body.dwTick = GetTickCount();
    body.last = last;
    return Send(REQ_NOTIFY_FAILURE, &body, sizeof(body));
}

BOOL CGameConnection::RequestUserDetail(int32_t nUserId)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    UserDetailBody body{};
    body.nRoomId = pApp->GetRoomID();
    body.nOwnUserId = pApp->GetUserID();
    body.nUserId = nUserId;
    return Send(REQ_USER_DETAIL, &body, sizeof(body));
}

BOOL CGameConnection::SendMatchSignUp(DWORD dwRequestId)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    MatchSignUpBody body{};
    body.nUserId = pApp->GetUserID();
    body.nHallArg1 = pApp->GetHallArg1();
    body.nRoomId = pApp->GetRoomID();
    return Send(dwRequestId, &body, sizeof(body));
}

BOOL CGameConnection::RequestMatchSignUp() { return SendMatchSignUp(REQ_MATCH_SIGN_UP); }

BOOL CGameConnection::RequestMatchGiveUp() { return SendMatchSignUp(REQ_MATCH_GIVE_UP); }

BOOL CGameConnection::RequestLeaveWithReason(LPCSTR pszReason)
{
    if (!GetApp())
        return FALSE;
    LeaveReasonBody body{};
    body.head = MakeHead();
    SetFieldText(body.szReason, pszReason);
    return Send(REQ_LEAVE_WITH_REASON, &body, sizeof(body));
}

BOOL CGameConnection::AnswerLeaveRequest(int32_t nAskerUserId, int32_t nAnswer)
{
    if (!GetApp())
        return FALSE;
    LeaveAnswerBody body{};
    body.head = MakeHead();
    body.nAskerUserId = nAskerUserId;
    body.bAgree = nAnswer;
    return Send(REQ_ANSWER_LEAVE, &body, sizeof(body));
}

BOOL CGameConnection::SetWatchPermission(int32_t nWatcherUserId, int32_t bAllow)
{
    if (!GetApp())
        return FALSE;
    WatchPermissionBody body{};
    body.head = MakeHead();
    body.nWatcherUserId = nWatcherUserId;
    body.bAllow = bAllow;
    return Send(REQ_WATCH_PERMISSION, &body, sizeof(body));
}

BOOL CGameConnection::SendNamed(DWORD dwRequestId)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    NamedBody body{};
    body.head = MakeHead();
    SetFieldText(body.szUserName, pApp->GetUserName(pApp->GetUserID()).c_str());
    GetMachineUniqueID(body.szMachineId);
    return Send(dwRequestId, &body, sizeof(body));
}

BOOL CGameConnection::SendRequest214102() { return SendNamed(REQ_NAMED_214102); }

BOOL CGameConnection::SendRequest214104() { return SendNamed(REQ_NAMED_214104); }

BOOL CGameConnection::RequestTaskAward(int32_t nValue)
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    TaskAwardBody body{};
    body.head = MakeHead();
    SetFieldText(body.szUserName, pApp->GetUserName(pApp->GetUserID()).c_str());
    body.nValue = nValue;
    return Send(REQ_TASK_AWARD, &body, sizeof(body));
}
