// The safe-box transfers and queries, the silver reward and the allowance.

#include "engine/util/FormatText.h"
#include "framework/connection/ConnectionHost.h"
#include "framework/connection/GameConnection.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/TextField.h"
#include "net/HallHelpers.h"

#include <cinttypes>
#include <cstdio>
#include <type_traits>

namespace {

constexpr char kShortReply[] = "请求处理失败。";
constexpr char kSafeBoxFailed[] = "操作失败！";

std::string GameTitle(CConnectionHost* pApp)
{
    LPCSTR pszTitle = pApp->GetTitle();
    return pszTitle ? pszTitle : "";
}

// The record a refusal's code carries; false, with the short-reply text, when it falls short.
template <class Record> bool ReadRefusal(const BYTE* pBody, DWORD nLength, Record& record, std::string& strError)
{
    if (ReadReply(pBody, nLength, record))
        return true;
    strError = kShortReply;
    return false;
}

// The text of a reply code that carries its first word, or the short-reply text.
std::string FormatWord0(const char* pszFormat, const BYTE* pBody, DWORD nLength)
{
    ReplyValue value;
    std::string strText;
    return ReadRefusal(pBody, nLength, value, strText) ? FormatText(pszFormat, value.nValue) : strText;
}

// first - second of the server's words, wrapping as they do.
template <class Int> Int WrappedDifference(Int nFirst, Int nSecond)
{
    using Unsigned = std::make_unsigned_t<Int>;
    return static_cast<Int>(static_cast<Unsigned>(nFirst) - static_cast<Unsigned>(nSecond));
}

// A room that keeps no silver refused it.
std::string NoSilverRoomText(CConnectionHost* pApp)
{
    return FormatText("系统禁止在【%s】里存放银子。", GameTitle(pApp).c_str());
}

// A transfer refused for the game's state; false for another code.
bool TransferStateText(DWORD dwCode, std::string& strError)
{
    if (dwCode == CODE_PLAYING_NO_TRANSFER)
        strError = "正在玩的游戏不能划帐。";
    else if (dwCode == CODE_READY_NO_TRANSFER)
        strError = "已经准备的游戏不能划帐。";
    else
        return false;
    return true;
}

// The words a transfer and the silver reward start alike: who, where, how much, from which
// machine.
template <class Body> void FillSilverHead(Body& body, CConnectionHost& app, int32_t nAmount)
{
    body.nUserId = app.GetUserID();
    body.nHallArg1 = app.GetHallArg1();
    body.nRoomId = app.GetRoomID();
    body.nTableNo = app.GetTableNO();
    body.nChairNo = app.GetChairNO();
    body.nAmount = nAmount;
    GetMachineUniqueID(body.szMachineId);
}

} // namespace

void CGameConnection::FillTransferBody(TransferBody& body, int32_t nAmount, int32_t nDirection)
{
    CConnectionHost* pApp = GetApp();
    FillSilverHead(body, *pApp, nAmount);
    if (const PlayerRecord* pRecord = pApp->FindUser(body.nUserId))
        body.nGameSilver = pRecord->nSilver;
    body.nDirection = nDirection;
}

void CGameConnection::FillSafeBoxQuery(SafeBoxQueryBody& body)
{
    CConnectionHost* pApp = GetApp();
    body.nUserId = pApp->GetUserID();
    body.nHallArg1 = pApp->GetHallArg1();
    GetMachineUniqueID(body.szMachineId);
}

BOOL CGameConnection::QuerySafeBox(std::string& strError, SafeBoxRecord* pRecord)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp || pApp->IsLookOn())
        return FALSE;
    SafeBoxQueryBody body{};
    FillSafeBoxQuery(body);
    Reply reply;
    if (!Request(strError, REQ_QUERY_SAFEBOX, &body, sizeof(body), 1, reply))
        return FALSE;
    if (reply.dwCode == REPLY_OK) {
        if (ReadReply(reply.pBody, reply.nLength, *pRecord))
            return TRUE;
        strError = kSafeBoxFailed;
        return FALSE;
    }
    GetSafeBoxErrorText(strError, reply.dwCode);
    return FALSE;
}

BOOL CGameConnection::QueryProtection(std::string& strError, ProtectionRecord* pRecord, DWORD* pdwReplyCode)
{
    strError.clear();
    if (!GetApp())
        return FALSE;
    SafeBoxQueryBody body{};
    FillSafeBoxQuery(body);
    Reply reply;
    if (!Request(strError, REQ_QUERY_PROTECTION, &body, sizeof(body), 1, reply, pdwReplyCode))
        return FALSE;
    if (*pdwReplyCode == REPLY_OK) {
        if (ReadReply(reply.pBody, reply.nLength, *pRecord))
            return TRUE;
        strError = kSafeBoxFailed;
        return FALSE;
    }
    GetSafeBoxErrorText(strError, *pdwReplyCode);
    return FALSE;
}

void CGameConnection::GetTransferErrorText(std::string& strError, DWORD dwReplyCode)
{
    if (dwReplyCode == CODE_NO_SILVER_ROOM)
        strError = NoSilverRoomText(GetApp());
    else if (!TransferStateText(dwReplyCode, strError))
        GetSafeBoxErrorText(strError, dwReplyCode);
}

BOOL CGameConnection::SaveToSafeBox(std::string& strError, int32_t* pAmount, DWORD* pdwReplyCode)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp || !pApp->CanTransferSilver())
        return FALSE;
    TransferBody body{};
    FillTransferBody(body, *pAmount, TRANSFER_TO_SAFEBOX);
    Reply reply;
    if (!Request(strError, REQ_SAVE_TO_SAFEBOX, &body, sizeof(body), 1, reply, pdwReplyCode))
        return FALSE;
    switch (*pdwReplyCode) {
    case REPLY_OK:
        return TRUE;
    case CODE_NOT_ENOUGH:
        strError = "您的划帐数额超过现在拥有的金额。";
        break;
    case CODE_BELOW_ROOM_MIN:
        strError = FormatWord0("低于房间最低银子限制【%d两】。", reply.pBody, reply.nLength);
        break;
    case CODE_GIFT_BOUTS:
        strError = FormatWord0("很抱歉，由于您在初次进入游戏房间时获赠了银两，\r\n请您至少玩 %d 局才能转出。",
                               reply.pBody, reply.nLength);
        break;
    case CODE_GIFT_MINUTES:
        strError = FormatWord0("很抱歉，由于您在初次进入游戏房间时获赠了银两，\r\n请您至少玩 %d 分钟才能转出。",
                               reply.pBody, reply.nLength);
        break;
    case CODE_KEEP_SILVER: {
        ReplyValuePair pair;
        if (!ReadRefusal(reply.pBody, reply.nLength, pair, strError))
            break;
        const int32_t nAllowed = WrappedDifference(pair.nFirst, pair.nSecond);
        strError = FormatText("很抱歉，由于您在初次进入游戏房间时获赠了银两,系统只允许你转出%d两。(至少保留%d两)",
                              nAllowed, pair.nSecond);
        *pAmount = nAllowed;
        break;
    }
    default:
        GetTransferErrorText(strError, *pdwReplyCode);
        break;
    }
    return FALSE;
}

BOOL CGameConnection::TakeFromSafeBox(std::string& strError, int32_t nAmount, int32_t nProtectionAnswer)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp || !pApp->CanTransferSilver())
        return FALSE;
    TransferBody body{};
    FillTransferBody(body, nAmount, TRANSFER_TO_GAME);
    body.nProtectionAnswer = nProtectionAnswer;
    Reply reply;
    if (!Request(strError, REQ_TAKE_FROM_SAFEBOX, &body, sizeof(body), 1, reply))
        return FALSE;
    std::string strTitle = GameTitle(pApp);
    switch (reply.dwCode) {
    case REPLY_OK:
        strError = "银子已经成功划入您指定的游戏。";
        return TRUE;
    case CODE_NOT_ENOUGH:
        strError = "您的保险箱里的银子不够。";
        break;
    case CODE_WRONG_ANSWER:
        strError = "保护密码计算结果错误。";
        break;
    case CODE_ABOVE_ROOM_MAX:
        strError = FormatWord0("高于房间最高银子限制【%d两】。", reply.pBody, reply.nLength);
        break;
    case CODE_TAKE_LOCKED:
        strError = "由于您连续的保护密码计算结果错误,系统禁止您在这段时间内取银子。";
        break;
    case CODE_DAILY_LIMIT: {
        ReplyValuePair daily; // moved in today, the limit
        if (!ReadRefusal(reply.pBody, reply.nLength, daily, strError))
            break;
        int64_t nLeft = static_cast<int64_t>(daily.nSecond) - daily.nFirst;
        if (nLeft > 0)
            strError = FormatText("系统限定每日划入【%s】不能超过%d两，\r\n今天您最多还可以划入%" PRId64 "两。",
                                  strTitle.c_str(), daily.nSecond, nLeft);
        else
            strError = FormatText("系统限定每日划入【%s】不能超过%d两，\r\n今天您已经超限，到明天才能划银。",
                                  strTitle.c_str(), daily.nSecond);
        break;
    }
    case CODE_MONTHLY_LIMIT: {
        MonthlyLimitReply monthly;
        if (!ReadRefusal(reply.pBody, reply.nLength, monthly, strError))
            break;
        const int64_t nLeft = WrappedDifference(monthly.nLimit, monthly.nUsed);
        if (nLeft > 0)
            strError =
                FormatText("系统限定每月划入游戏总额不能超过%" PRId64 "两，\r\n本月您最多还可以划入%" PRId64 "两。",
                           monthly.nLimit, nLeft);
        else
            strError = FormatText("系统限定每月划入游戏不能超过%" PRId64 "两，\r\n本月您已经超限，到下个月才能划银。",
                                  monthly.nLimit);
        break;
    }
    default:
        GetTransferErrorText(strError, reply.dwCode);
        break;
    }
    return FALSE;
}

BOOL CGameConnection::ClaimSilverReward(std::string& strError, int32_t nAmount)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp || nAmount < 0)
        return FALSE;
    SilverRewardBody body{};
    FillSilverHead(body, *pApp, nAmount);
    Reply reply;
    if (!Request(strError, REQ_SILVER_REWARD, &body, sizeof(body), 1, reply))
        return FALSE;
    switch (reply.dwCode) {
    case REPLY_OK:
        return TRUE;
    case CODE_REQUEST_FAILED:
        strError = kShortReply;
        break;
    case CODE_ABOVE_ROOM_MAX:
        strError = FormatWord0("高于房间最高银子限制【%d两】。", reply.pBody, reply.nLength);
        break;
    case CODE_NO_SILVER_ROOM:
        strError = NoSilverRoomText(pApp);
        break;
    default:
        GetAccountErrorText(strError, reply.dwCode);
        break;
    }
    return FALSE;
}

BOOL CGameConnection::QueryAllowance(std::string& strError, int32_t nValue, AllowanceRecord* pRecord)
{
    strError.clear();
    if (!GetApp())
        return FALSE;
    AllowanceQueryBody body{};
    body.head = MakeHead();
    body.nValue = nValue;
    Reply reply;
    if (!Request(strError, REQ_ALLOWANCE_QUERY, &body, sizeof(body), 1, reply) || reply.dwCode != REPLY_OK ||
        !reply.pBody)
        return FALSE;
    AllowanceRecord record{};
    if (!ReadReply(reply.pBody, reply.nLength, record)) {
        strError = kShortReply;
        return FALSE;
    }
    *pRecord = record;
    return TRUE;
}

template <class Body>
BOOL CGameConnection::ClaimAllowanceWith(std::string& strError, DWORD dwRequestId, Body& body, int32_t nValue,
                                         int32_t nKind, int32_t* pResult)
{
    strError.clear();
    CConnectionHost* pApp = GetApp();
    if (!pApp || pApp->IsLookOn() || (nKind != 0 && nKind != 1))
        return FALSE;
    *pResult = 0;
    body.head = MakeHead();
    SetFieldText(body.szUserName, pApp->GetUserName(pApp->GetUserID()).c_str());
    body.nValue = nValue;
    body.nKind = nKind;
    Reply reply;
    if (!Request(strError, dwRequestId, &body, sizeof(body), 1, reply) || reply.dwCode != REPLY_OK)
        return FALSE;
    ReplyValue amount;
    if (!ReadReply(reply.pBody, reply.nLength, amount)) {
        strError = kShortReply;
        return FALSE;
    }
    *pResult = amount.nValue;
    return TRUE;
}

BOOL CGameConnection::ClaimAllowance(std::string& strError, int32_t nValue, int32_t nKind, int32_t* pResult)
{
    AllowanceClaimBody body{};
    return ClaimAllowanceWith(strError, REQ_ALLOWANCE_CLAIM, body, nValue, nKind, pResult);
}

BOOL CGameConnection::ClaimAllowanceEx(std::string& strError, int32_t nValue, int32_t nKind, int32_t* pResult)
{
    AllowanceClaimExBody body{};
    GetMachineUniqueID(body.szMachineId);
    return ClaimAllowanceWith(strError, REQ_ALLOWANCE_CLAIM_EX, body, nValue, nKind, pResult);
}
