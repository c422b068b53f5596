// The table requests: playing state, table info, starting, leaving and changing tables.

#include "framework/connection/ConnectionHost.h"
#include "framework/connection/GameConnection.h"
#include "framework/protocol/RequestIds.h"
#include "net/HallHelpers.h"

#include <cstdio>

RequestHead CGameConnection::MakeHead()
{
    CConnectionHost* pApp = GetApp();
    return {pApp->GetUserID(), pApp->GetRoomID(), pApp->GetTableNO(), pApp->GetChairNO()};
}

BOOL CGameConnection::QueryPlaying()
{
    CConnectionHost* pApp = GetApp();
    if (!pApp)
        return FALSE;
    HeadBody body{MakeHead(), {}};
    std::string strError;
    Reply reply;
    if (!Request(strError, REQ_QUERY_PLAYING, &body, sizeof(body), 1, reply))
        return FALSE;
    ReplyValue options;
    if (ReadReply(reply.pBody, reply.nLength, options))
        pApp->SetRoomOptions(static_cast<DWORD>(options.nValue));
    return reply.dwCode == REPLY_GAME_RUNNING;
}

BOOL CGameConnection::RequestTableInfo()
{
    if (!GetApp())
        return FALSE;
    HeadBody body{MakeHead(), {}};
    std::string strError;
    Reply reply;
    if (!Request(strError, REQ_TABLE_INFO, &body, sizeof(body), 1, reply) || reply.dwCode != REPLY_OK || !reply.pBody)
        return FALSE;
    SaveTableInfo(reply.pBody, reply.nLength);
    return TRUE;
}

BOOL CGameConnection::StartRequest(std::string& strError, DWORD dwRequestId)
{
    CConnectionHost* pApp = GetApp();
    HeadBody body{MakeHead(), {}};
    Reply reply;
    if (!Request(strError, dwRequestId, &body, sizeof(body), 1, reply))
        return FALSE;
    switch (reply.dwCode) {
    case REPLY_OK:
        pApp->StopIdleKickTimer();
        return TRUE;
    case REPLY_SILVER_TOO_LOW:
    case REPLY_SILVER_TOO_HIGH: {
        SilverLimitRecord silver;
        if (!ReadReply(reply.pBody, reply.nLength, silver)) {
            strError = "请求处理失败。";
            return FALSE;
        }
        if (reply.dwCode == REPLY_SILVER_TOO_LOW)
            pApp->OnSilverTooLow(silver, 0);
        else
            pApp->OnSilverTooHigh(silver, 0);
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CGameConnection::StartWithSilverCheck(std::string& strError)
{
    strError.clear();
    if (!GetApp())
        return FALSE;
    return StartRequest(strError, REQ_START_WITH_SILVER_CHECK);
}

BOOL CGameConnection::RequestAutoStart(std::string& strError)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp || pApp->IsLookOn() || !pApp->IsRoomConfigBit1() || !pApp->IsRoomConfigBit7())
        return FALSE;
    return StartRequest(strError, REQ_AUTO_START);
}

BOOL CGameConnection::StartGame(std::string& strError)
{
    strError.clear();
    if (!GetApp())
        return FALSE;
    HeadBody body{MakeHead(), {}};
    return Send(REQ_START_GAME, &body, sizeof(body));
}

BOOL CGameConnection::SendRequest201161(std::string& strError)
{
    strError.clear();
    if (!GetApp())
        return FALSE;
    HeadBody body{MakeHead(), {}};
    return Send(REQ_ELIMINATION_START, &body, sizeof(body));
}

void CGameConnection::FillLeaveBody(LeaveBody& body, int32_t nUserId, int32_t nChairNo)
{
    CConnectionHost* pApp = GetApp();
    int32_t nOwnUserId = pApp->GetUserID();
    body.nUserId = nUserId;
    body.nRoomId = pApp->GetRoomID();
    body.nTableNo = pApp->GetTableNO();
    body.nChairNo = nChairNo;
    body.bOtherUser = nUserId != nOwnUserId ? 1 : 0;
    body.nOwnTableNo = pApp->GetTableNO();
    body.nOwnChairNo = pApp->GetChairNO();
    body.nOwnUserId = nOwnUserId;
    GetMachineUniqueID(body.szMachineId);
}

BOOL CGameConnection::SendRequest201120(int32_t nUserId, int32_t nChairNo)
{
    if (!GetApp())
        return FALSE;
    LeaveBody body{};
    FillLeaveBody(body, nUserId, nChairNo);
    return Send(REQ_QUIT_TABLE, &body, sizeof(body));
}

BOOL CGameConnection::LeaveGame(std::string& strError, int32_t nUserId, int32_t nChairNo)
{
    strError.clear();
    if (!GetApp())
        return FALSE;
    LeaveBody body{};
    FillLeaveBody(body, nUserId, nChairNo);
    Reply reply;
    if (!Request(strError, REQ_LEAVE_GAME, &body, sizeof(body), 1, reply))
        return FALSE;
    switch (reply.dwCode) {
    case REPLY_LEAVE_IN_GAME:
        strError = "生命不息，战斗不止，请继续游戏。\r\n(如果游戏中有玩家长时间不活动，请您等待2分钟后再退出)";
        return TRUE;
    case REPLY_LEAVE_WAIT: {
        ReplyValue seconds;
        if (!ReadReply(reply.pBody, reply.nLength, seconds)) {
            strError = "请求处理失败。";
            return TRUE;
        }
        char szText[128];
        std::snprintf(szText, sizeof(szText), "系统已经为您分配了随机桌位，\r\n\r\n必须再等 %d 秒钟才能离开。",
                      seconds.nValue);
        strError = szText;
        return TRUE;
    }
    case REPLY_RESULT_PENDING:
        strError = "离开游戏失败，请等待本局结果提交。";
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CGameConnection::ChangeTable(std::string& strError)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp || pApp->IsLookOn())
        return FALSE;
    HeadBody body{MakeHead(), {}};
    Reply reply;
    if (!Request(strError, REQ_CHANGE_TABLE, &body, sizeof(body), 1, reply))
        return FALSE;
    if (reply.dwCode == REPLY_OK)
        return TRUE;
    if (reply.dwCode == REPLY_CHANGE_TOO_OFTEN) {
        strError = " <z=lx系统通知> <c=255>您的换桌操作过于频繁，请稍等片刻!\r\n";
        pApp->AddChatText(strError.c_str());
    }
    return FALSE;
}
