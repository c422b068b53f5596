// The synchronous request and the response-time statistics.

#include "framework/connection/ConnectionHost.h"
#include "framework/connection/GameConnection.h"
#include "framework/connection/WaitCursorScope.h"
#include "framework/protocol/RequestIds.h"
#include "platform/win/Clock.h"
#include "platform/win/ThreadRole.h"

#include <cstring>

namespace {

constexpr DWORD kReportCapMs = 60000;

} // namespace

BOOL CGameConnection::ProcessRequest(std::string& strError, DWORD dwRequestId, DWORD* pnLength, void* pBody,
                                     DWORD* pdwReplyCode, BYTE** ppReply, int nWait)
{
    CHECK_THREAD_ROLE(Ui);
    WaitCursorScope waitCall(GetApp());
    if (!IsConnected()) {
        *pdwReplyCode = REPLY_DISCONNECTED;
        strError = "与服务器连接断开。";
        return FALSE;
    }
    NetMsgHeader header{};
    header.dwSocket = static_cast<DWORD>(GetSocketHandle());
    header.dwWantReply = nWait ? 1 : 0;
    NetMsgRecord request{};
    request.dwHead[1] = dwRequestId;
    request.dwBodyLength = pBody ? *pnLength : 0;
    request.pBody = static_cast<BYTE*>(pBody);
    NetMsgRecord reply{};
    int nTimedOut = 0;
    DWORD dwTimeoutMs = GetRequestTimeout(dwRequestId) * 1000;

    DWORD dwStart = GetTickCount();
    BOOL bSent;
    {
        WaitCursorScope waitSend(GetApp());
        bSent = SendRequest(&header, &request, &reply, &nTimedOut, dwTimeoutMs, 0, 0, 1, nullptr, 0);
    }
    if (!bSent) {
        FreeMsgRecordBody(&reply);
        if (nTimedOut) {
            *pdwReplyCode = REPLY_TIMEOUT;
            strError = "请求处理超时。";
        } else {
            strError = "请求发送失败。";
        }
        return FALSE;
    }
    if (nWait == 1) {
        DWORD dwElapsed = GetTickCount() - dwStart;
        ++m_dwReplyCount;
        m_dwReplyTimeSum += dwElapsed;
        if (dwElapsed > m_dwReplyTimeLongest)
            m_dwReplyTimeLongest = dwElapsed;
    }
    *pnLength = reply.dwBodyLength;
    *pdwReplyCode = reply.dwHead[1];
    *ppReply = reply.pBody;
    if (*pdwReplyCode == REPLY_SERVER_TEXT) {
        // The server's text ends at its first zero or at the end of the body, whichever comes first.
        const char* pszText = reinterpret_cast<const char*>(reply.pBody);
        strError.assign(pszText ? pszText : "", pszText ? strnlen(pszText, reply.dwBodyLength) : 0);
        FreeReply(*ppReply);
        *ppReply = nullptr;
        *pnLength = 0;
        return FALSE;
    }
    GetErrorText(strError, *pdwReplyCode);
    return TRUE;
}

DWORD CGameConnection::GetRequestTimeout(DWORD dwRequestId)
{
    switch (dwRequestId) {
    case REQ_ENTER_GAME:
    case REQ_MATCH_LOGIN:
    case REQ_ALLOWANCE_CLAIM:
    case REQ_ALLOWANCE_CLAIM_EX:
    case REQ_ALLOWANCE_QUERY:
        return 30;
    case REQ_CHECK_VERSION:
        return 15;
    case REQ_QUERY_PLAYING:
        return 5;
    default:
        return 10;
    }
}

void CGameConnection::GetErrorText(std::string& strError, DWORD dwReplyCode)
{
    switch (dwReplyCode) {
    case CODE_OBJECT_MISSING:
        strError = "对象不存在。";
        break;
    case CODE_OBJECT_EXISTS:
        strError = "对象已存在。";
        break;
    case CODE_BAD_REQUEST:
        strError = "请求处理失败。";
        break;
    case CODE_UNSUPPORTED:
        strError = "不支持的请求。";
        break;
    case CODE_NOT_AUTHENTICATED:
        strError = "用户认证失败。";
        break;
    case CODE_WATCH_NOT_READY:
        strError = "游戏还没有准备好,请稍候再旁观。";
        break;
    case CODE_NO_WATCH_SEAT:
        strError = "没有空余的旁观位置。";
        break;
    case CODE_ENTER_FAILED_60:
    case CODE_ENTER_FAILED_70:
    case CODE_ENTER_FAILED_78:
    case CODE_ENTER_FAILED_535:
        strError = "进入游戏失败，请重新开始。";
        break;
    default:
        break;
    }
}

BOOL CGameConnection::ReportResponseTimes()
{
    ResponseTimesBody body{};
    CConnectionHost* pApp = GetApp();
    body.nUserId = pApp ? pApp->GetUserID() : 0;
    if (m_dwReplyCount > 0) {
        body.dwAverageMs = m_dwReplyTimeSum / m_dwReplyCount;
        body.dwLongestMs = m_dwReplyTimeLongest;
    }
    if (body.dwAverageMs > kReportCapMs)
        body.dwAverageMs = kReportCapMs;
    if (body.dwLongestMs > kReportCapMs)
        body.dwLongestMs = kReportCapMs;
    m_dwReplyTimeSum = m_dwReplyCount = m_dwReplyTimeLongest = 0;
    return Send(REQ_RESPONSE_TIMES, &body, sizeof(body));
}

BOOL CGameConnection::Request(std::string& strError, DWORD dwRequestId, void* pBody, DWORD nLength, int nWait,
                              Reply& reply, DWORD* pdwReplyCode)
{
    reply.nLength = nLength;
    DWORD* pdwCode = pdwReplyCode ? pdwReplyCode : &reply.dwCode;
    if (!ProcessRequest(strError, dwRequestId, &reply.nLength, pBody, pdwCode, &reply.pBody, nWait))
        return FALSE;
    reply.dwCode = *pdwCode;
    return TRUE;
}

BOOL CGameConnection::Send(DWORD dwRequestId, void* pBody, DWORD nLength)
{
    std::string strError;
    Reply reply;
    return Request(strError, dwRequestId, pBody, nLength, 0, reply);
}
