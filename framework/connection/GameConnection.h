#pragma once
// The client's one connection to the game server: a game socket that connects directly or
// through the player's proxy, sends the greeting, runs every request synchronously and keeps
// the response-time statistics. Every operation is virtual: the card table's connection
// overrides ProcessRequest and GetRequestTimeout and adds requests of its own.

#include "framework/protocol/ReplyBodies.h"
#include "framework/protocol/RequestBodies.h"
#include "net/GameSocket.h"
#include "net/SyncProxySocket.h"

#include <string>

class CConnectionHost;

// The last server connected to.
struct LastServerBlock {
    int32_t nPort;
    char szName[32];
    char szHost[112];
};
static_assert(sizeof(LastServerBlock) == 148);

class CGameConnection : public CGameSocket {
public:
    static constexpr DWORD PROXY_TIMEOUT_SEC = 10;
    static constexpr DWORD CONNECT_TIMEOUT_SEC = 10;
    static constexpr DWORD FIRST_DATA_WAIT_MS = 10000;

    CGameConnection(const uint8_t* pKey, int nKeyBits, DWORD dwCipherFlags, DWORD dwCompressFlags);
    ~CGameConnection() override;

    // The application the requests read from; set once by the application.
    void SetHost(CConnectionHost* pHost) { m_pHost = pHost; }

    //---- Connection ----

    // Row 2 of the packet-key table, enciphered, never compressed.
    virtual void UseCipherKey2();
    // The proxy socket, then the game socket; safe when closed.
    void Close() override;
    // Directly, or through the proxy when the settings ask for one (a failure there sets
    // *pProxyFailed to 1). Any open connection is closed first. The greeting goes first.
    virtual BOOL Connect(LPCSTR pszName, LPCSTR pszHost, USHORT nPort, int* pProxyFailed);
    virtual std::string GetProxyHost();
    virtual void SetOwnerThread(DWORD dwThreadId);
    // Section "PROXY" of a settings file.
    virtual void LoadProxySettings(LPCSTR pszPath);

    //---- Requests ----

    // Sends a request and, with nWait 1, waits for its reply; see GameConnectionRequest.cpp.
    // On success *pnLength is the reply body's length and *ppReply the heap body (or null),
    // which the caller frees with FreeReply.
    [[nodiscard]] virtual BOOL ProcessRequest(std::string& strError, DWORD dwRequestId, DWORD* pnLength, void* pBody,
                                              DWORD* pdwReplyCode, BYTE** ppReply, int nWait);
    // Seconds.
    virtual DWORD GetRequestTimeout(DWORD dwRequestId);
    // The text of a generic reply code; other codes leave the text as it is.
    virtual void GetErrorText(std::string& strError, DWORD dwReplyCode);
    virtual CConnectionHost* GetApp();

    virtual BOOL QueryPlaying();
    virtual BOOL RequestTableInfo();
    virtual BOOL CheckVersion(std::string& strError, int32_t* pServerMajor, int32_t* pServerMinor);
    virtual BOOL Login(std::string& strError);
    virtual BOOL EnterGame(std::string& strError);
    virtual BOOL StartWithSilverCheck(std::string& strError);
    virtual BOOL ClaimSilverReward(std::string& strError, int32_t nAmount);
    virtual BOOL StartGame(std::string& strError);
    virtual BOOL SendRequest201161(std::string& strError);
    virtual BOOL SendRequest201120(int32_t nUserId, int32_t nChairNo);
    virtual BOOL LeaveGame(std::string& strError, int32_t nUserId, int32_t nChairNo);
    virtual BOOL SendRequest201210(LPCSTR pszText);
    virtual BOOL SendChat(LPCSTR pszText);
    virtual BOOL CallPlayer(int32_t nUserId);
    virtual BOOL SendRequest201180(int32_t nValue);
    // Sends the statistics as request 201020 and starts them again.
    virtual BOOL ReportResponseTimes();
    virtual BOOL SendRequest201221();
    // last: the notification sink's record of the notification before the failed one.
    virtual BOOL ReportNotifyFailure(DWORD dwNotifyId, const void* pBody, DWORD nLength, const LastNotifyRecord& last);
    virtual BOOL RequestUserDetail(int32_t nUserId);
    virtual BOOL RequestMatchSignUp();
    virtual BOOL RequestMatchGiveUp();
    virtual BOOL RequestLeaveWithReason(LPCSTR pszReason);
    virtual BOOL AnswerLeaveRequest(int32_t nAskerUserId, int32_t nAnswer);
    virtual BOOL SetWatchPermission(int32_t nWatcherUserId, int32_t bAllow);
    virtual BOOL SendRequest214102();
    virtual BOOL SendRequest214104();
    virtual BOOL RequestTaskAward(int32_t nValue);
    // FALSE, writing nothing, when the own user has no player record.
    virtual BOOL FillPlayerInfo(PlayerInfo* pInfo);
    virtual BOOL FillEnterHead(EnterHead* pHead);
    virtual BOOL FillLoginHead(LoginHead* pHead);
    // Copy at most the size of the application's buffer.
    virtual void SaveGameData(const BYTE* pData, DWORD nLength);
    virtual void SaveTableInfoWithPlayers(const BYTE* pData, DWORD nLength);
    virtual void SaveTableInfo(const BYTE* pData, DWORD nLength);
    virtual BOOL ChangeTable(std::string& strError);
    virtual BOOL RequestAutoStart(std::string& strError);
    virtual BOOL QuerySafeBox(std::string& strError, SafeBoxRecord* pRecord);
    virtual BOOL SaveToSafeBox(std::string& strError, int32_t* pAmount, DWORD* pdwReplyCode);
    virtual BOOL TakeFromSafeBox(std::string& strError, int32_t nAmount, int32_t nProtectionAnswer);
    virtual BOOL QueryProtection(std::string& strError, ProtectionRecord* pRecord, DWORD* pdwReplyCode);
    virtual void GetSafeBoxErrorText(std::string& strError, DWORD dwReplyCode);
    virtual void GetAccountErrorText(std::string& strError, DWORD dwReplyCode);
    virtual BOOL QueryAllowance(std::string& strError, int32_t nValue, AllowanceRecord* pRecord);
    virtual BOOL ClaimAllowance(std::string& strError, int32_t nValue, int32_t nKind, int32_t* pResult);
    virtual BOOL ClaimAllowanceEx(std::string& strError, int32_t nValue, int32_t nKind, int32_t* pResult);

    // Frees a reply body that ProcessRequest handed out.
    static void FreeReply(BYTE* pReply);

    //---- For the settings and statistics tests ----

    int GetNeedProxy() const { return nNeedProxy; }
    int GetProxyPort() const { return nProxyPort; }
    int GetProxyType() const { return nProxyType; }
    const LastServerBlock& GetLastServer() const { return m_lastServer; }
    DWORD GetReplyTimeSum() const { return m_dwReplyTimeSum; }
    DWORD GetReplyCount() const { return m_dwReplyCount; }
    DWORD GetReplyTimeLongest() const { return m_dwReplyTimeLongest; }

protected:
    // Sends without waiting for the reply.
    [[nodiscard]] BOOL Send(DWORD dwRequestId, void* pBody, DWORD nLength);
    // The report of a failed notification; dwInnerId names a relayed notice's inner id (0: none).
    BOOL SendNotifyFailure(DWORD dwNotifyId, DWORD nLength, const LastNotifyRecord& last, uint32_t dwInnerId);

    LastServerBlock m_lastServer{};
    int nNeedProxy = 0;
    int nProxyPort = 0;
    int nProxyType = 0;
    char szProxyHost[32] = {};
    char szProxyUser[32] = {};
    char szProxyPwd[32] = {};
    DWORD nOwnerThreadID = 0;
    CSyncProxySocket m_ProxySocket;
    DWORD m_dwReplyTimeSum = 0;
    DWORD m_dwReplyCount = 0;
    DWORD m_dwReplyTimeLongest = 0;

private:
    // ProcessRequest for a body of nLength bytes; the reply, when one came, belongs to the holder.
    struct Reply {
        DWORD dwCode = 0;
        DWORD nLength = 0;
        BYTE* pBody = nullptr;
        Reply() = default;
        Reply(const Reply&) = delete;
        Reply& operator=(const Reply&) = delete;
        ~Reply() { FreeReply(pBody); }
        // A message is at most NET_MAX_MESSAGE_SIZE (16 MB) long.
        int Length() const { return static_cast<int>(nLength); }
    };
    // The reply code goes to *pdwReplyCode when it is given (left as it was by a failed send).
    [[nodiscard]] BOOL Request(std::string& strError, DWORD dwRequestId, void* pBody, DWORD nLength, int nWait,
                               Reply& reply, DWORD* pdwReplyCode = nullptr);
    // The head of the request: user, room, table and chair of the application.
    RequestHead MakeHead();
    // A head-only request (32 bytes) that waits for its reply.
    [[nodiscard]] BOOL StartRequest(std::string& strError, DWORD dwRequestId);
    template <class Body>
    BOOL ClaimAllowanceWith(std::string& strError, DWORD dwRequestId, Body& body, int32_t nValue, int32_t nKind,
                            int32_t* pResult);
    BOOL SendNamed(DWORD dwRequestId);
    BOOL SendMatchSignUp(DWORD dwRequestId);
    BOOL SendChatLine(DWORD dwRequestId, LPCSTR pszText);
    void FillLeaveBody(LeaveBody& body, int32_t nUserId, int32_t nChairNo);
    void FillTransferBody(TransferBody& body, int32_t nAmount, int32_t nDirection);
    // The text of a refused transfer's code that both directions read alike.
    void GetTransferErrorText(std::string& strError, DWORD dwReplyCode);
    void FillSafeBoxQuery(SafeBoxQueryBody& body);
    void CopyIntoBuffer(BYTE* pBuffer, DWORD nSize, const BYTE* pData, DWORD nLength);

    CConnectionHost* m_pHost = nullptr;
};
