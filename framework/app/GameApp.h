#pragma once
// CGameApp: the framework's application object. It keeps the hall context of the command
// line, the room, table and player state, the paths and the common colours, and is the one
// object through which the upper layers reach the connection, the sink, the game data and
// the scene. The layers above override its slots. UI thread only.

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ObjectEvent.h"
#include "framework/app/HallSignRequests.h"
#include "framework/connection/ConnectionHost.h"
#include "framework/protocol/HallCommandLine.h"
#include "framework/protocol/HallRecords.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/PlayerRecords.h"
#include "framework/protocol/ReplayRecords.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/SideColumnEvents.h"
#include "framework/protocol/SilverRecords.h"
#include "framework/protocol/TableNotices.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Messages.h"
#include "platform/win/Types.h"
#include "rules/TableRecords.h"

class CGameConnection;
class CWinThread;
class CGameData;
class CGameFrame;
class CNotifySink;
class CGameFrameWnd;
class GameObject;
class WindowObject;
struct TableInfo;

constexpr int SERVER_HOST_SIZE = 32;
constexpr int GAME_TITLE_SIZE = 128;
constexpr int SCORE_RING_SIZE = 30;
constexpr int ADVERT_ADDRESS_SIZE = 256;
// The styles of the scene's message boxes (ShowMessageBox, ShowInfoBox): one answer, or two.
constexpr DWORD STYLE_ONE_ANSWER = 0x30;
constexpr DWORD STYLE_TWO_ANSWERS = 0x35;

// Events to the side column.
constexpr DWORD EVENT_ADVERT_BAR_UPDATE = 80000054;
constexpr DWORD EVENT_USER_LIST_REFRESH = 80000055;
constexpr DWORD EVENT_USER_LIST_BLOCK_REFRESH = 80000056;
constexpr DWORD EVENT_CHAT_TEXT = 80000057;

// The common colours of the skin settings file, in the order they are read.
enum CommonColor {
    COLOR_ADV_HEADER,
    COLOR_ADV_TEXT,
    COLOR_ADV_BK,
    COLOR_ADV_GRID,
    COLOR_PLAYER_VIEW_HEADER,
    COLOR_PLAYER_VIEW_TEXT,
    COLOR_TITLE_TEXT,
    COMMON_COLOR_COUNT
};

class CGameApp : public CWinApp, public CConnectionHost {
public:
    CGameApp(LPCSTR lpszGameCodeName, int nGameID, int nMajorVersion, int nMinorVersion);
    ~CGameApp() override;

    // The running application; null before one is constructed, after it is gone, or when the
    // running one is not a CGameApp.
    static CGameApp* Current();

    // Log, hall command line, socket layer, communication thread and the connection; FALSE
    // ends the program without a main window. The derived application then creates it.
    BOOL InitInstance() override;
    // Closes the connection and stops the threads before the log and the socket class go.
    int ExitInstance() override;

    //---- Own operations, in slot order ----
    // The hooks (GetNotify to GetGameData, PlayGameSound, IsSoundMuted, OnChatCommand,
    // OnGameViewHook, OnSilverNoticeHook) are empty, 0 or null here for the layers above.

    virtual BOOL IsGameRunning();
    virtual BOOL IsMatch();
    virtual void SetGameRunning();
    virtual void ClearGameRunning();
    virtual BOOL EnterTable();
    virtual BOOL EnterMatch();
    virtual BOOL EnterGame();
    virtual BOOL CreateMainFrame();
    virtual WindowObject* CreateGameFrame();
    virtual int GetChairCount() = 0;
    // The notification sink (a CGameNotify of the layers above), or null.
    virtual CNotifySink* GetNotify();
    virtual CGameConnection* GetConnection();
    virtual void* GetExtraObject() override;
    // The buffers that keep the enter replies, each with its size in *pnSize (0 and null here).
    virtual BYTE* GetGameDataBuffer(DWORD* pnSize) override;
    virtual TableInfo* GetTableInfo(DWORD* pnSize) override;
    virtual CGameData* GetGameData();
    virtual void PlayGameSound(UINT nResourceID, UINT nFlags);
    virtual BOOL IsSoundMuted();
    virtual WindowObject* GetGameFrame();
    virtual GameObject* GetGameView() override;
    void StopIdleKickTimer() override;
    virtual GameObject* GetSubSystem();
    virtual BOOL OnChatCommand(LPCSTR lpszLine);
    virtual void SortMatchRanking();
    virtual void OnGameViewHook();
    virtual void OnEnterReply1(const BYTE* pBody, int nLen) override;
    virtual void OnEnterReply2(const BYTE* pBody, int nLen) override;
    virtual void OnEnterReply3(const BYTE* pBody, int nLen) override;
    virtual void OnMatchEntered(const BYTE* pBody, int nLen) override;
    virtual void ShowSignUpPrompt(const BYTE* pBody, int nLen) override;
    virtual void ShowWashout(const BYTE* pBody, int nLen) override;
    virtual void ShowMatchEnded(const BYTE* pBody, int nLen) override;
    virtual void ShowMatchLate(const BYTE* pBody, int nLen) override;
    virtual void ShowMatchStarted(const BYTE* pBody, int nLen) override;
    virtual void ShowSystemCancel(const BYTE* pBody, int nLen) override;
    virtual void ShowSelfCancel(const BYTE* pBody, int nLen) override;
    virtual void ShowWaitSignUpCheck(const BYTE* pBody, int nLen) override;
    virtual void ShowSystemRejected(const BYTE* pBody, int nLen) override;
    virtual void CloseWithNotice(LPCSTR lpszText) override;
    virtual void OnSilverTooLow(const SilverLimitRecord& record, int nIgnored) override;
    virtual void OnSilverTooHigh(const SilverLimitRecord& record, int nIgnored) override;
    virtual void OnAllowanceQueried(BOOL bSuccess, LPCSTR lpszText, int nIgnored1, int nIgnored2);
    virtual void OnAllowanceClaimed(BOOL bSuccess, LPCSTR lpszText, int nIgnored1, int nIgnored2, int nAmount);
    virtual void SetReplayMode(BOOL bReplay);
    virtual BOOL CanRecordReplay();
    virtual int GetTableOption();
    virtual BOOL IsReplayMode();
    virtual BOOL IsHallFlag40000();
    virtual BOOL RelaunchSelf();
    virtual void StartHall();
    virtual void QuitTableAndClose();
    virtual BOOL RunSelf(LPCSTR lpszArgument);
    virtual void MakePlayerInfo(PlayerInfo& info, const PlayerRecord& record) override;
    virtual void ApplyPlayerInfo(PlayerRecord& record, const PlayerInfo& info);
    virtual BOOL ApplyTablePlayers(const BYTE* pBlock, int nLen);
    virtual BOOL ApplyOtherPlayers(const BYTE* pBlock, int nLen) override;
    virtual BOOL ApplyTableSeats(const BYTE* pBlock, int nLen);
    virtual std::string GetPortraitDir();
    virtual std::string GetCharacterDir(int nCharacterID);
    virtual std::string MakeSignedUrl(LPCSTR lpszUrl, BOOL bWithSign);
    virtual void ClearScoreHistory();
    virtual void RecordRoundScores(const int32_t (&nScores)[PLAYER_CHAIR_MAX]);
    virtual void NotifyAdvertBar();
    virtual void RefreshUserList();
    virtual void RefreshUserListBlock();
    virtual BOOL CanQuitDirectly();
    virtual BOOL CanTransferSilver() override;
    virtual BOOL SetTableHeader(const BYTE* pBlock, int nLen);
    virtual void OnRoundResult(const GameResult& result);
    virtual void SetRoomInfo(const ReplayTableRecord& record);
    virtual void ApplyReplayPlayer(PlayerRecord& record, const ReplayChairRecord& chair);
    virtual void OnPlayerResult(const LeaveRecord& notice);
    virtual void SetChairSilver(const ChairValueNotice& notice);
    virtual void SetChairScore(const ChairValueNotice& notice);
    virtual void OnScoreNotice(const ScoreNotice& notice);
    virtual void OnSilverNotice2(const SilverNotice& notice);
    virtual void SetPlayerNames(const PlayerNamesNotice& names);
    virtual BOOL SetPlayerCharacter(const CharacterNotice& notice);
    virtual BOOL SetPlayerFlag1(const PlayerFlagNotice& notice);
    virtual BOOL MoveToHigherRoom();
    virtual BOOL MoveToLowerRoom();
    virtual void OnSilverNoticeHook(const SilverNotice& notice);

    //---- Start-up and hall ----

    // Reads the hall's command line into the hall fields; FALSE ends start-up.
    BOOL ParseHallCommandLine();
    // The hall fields as this client holds them now.
    HallCommandLine GetHallCommandLine() const;
    // A replay comes without a hall: these login values stand in for its command line, and
    // every other hall field is 0.
    void SetPlaceholderLogin(int nHallGameID, int nUserID, int nHallTableNO, LPCSTR lpszServerHost, LPCSTR lpszTitle);
    // The hall's start-up block of an ordinary room; FALSE when it is malformed or the own
    // user is missing or elsewhere.
    BOOL ImportStartupBlock(const BYTE* pBlock, int nLen);
    // The hall's start-up block of a match room; FALSE when it is too short.
    BOOL ImportMatchStartupBlock(const BYTE* pBlock, int nLen);

    BOOL IsOfflineTest() const { return m_bOfflineTest; }
    void SetRestartOnExit(BOOL bRestart) { m_bRestartOnExit = bRestart; }
    BOOL IsRestartOnExit() const { return m_bRestartOnExit; }
    void SetRejoinFlag(BOOL bRejoin) override { m_bRejoin = bRejoin; }
    BOOL GetRejoinFlag() const { return m_bRejoin; }
    void SetLostInGame(BOOL bLost) { m_bLostInGame = bLost; }
    BOOL IsLostInGame() const { return m_bLostInGame; }
    BOOL IsKeepWaitText() const { return m_bKeepWaitText; }
    void SetVersionCheck(DWORD dwWord1, DWORD dwWord2);
    DWORD GetVersionCheck(int nIndex) const { return m_dwVersionCheck[nIndex & 1]; }

    // Connects to the game server and checks the version, with the wait text up; on failure
    // the text stays 2 or 3 seconds, the hall hears of it and the result is FALSE.
    BOOL ConnectServer();
    // Tells the communication thread the frame's window and the hall that the frame is ready.
    void AnnounceMainWindow(HWND hWnd);
    CGameFrameWnd* GetMainFrame() const { return m_pMainFrame; }
    // The main window's handle: the thread's main window, else the frame window (an engine
    // window, not a CWnd); NULL before either exists.
    HWND GetMainWindowHandle() const;
    // Copies a watcher into the first free slot (dropped when all are used), counts it and
    // tells the scene.
    void AddWatcher(const PlayerRecord& record);

    //---- Communication thread ----

    // Starts the thread that relays the socket's notices and owns the wait dialog; FALSE
    // (after the message "通讯线程创建失败。") when it cannot start.
    BOOL StartCommThread();
    // Asks the thread to end and waits up to 1000 ms for it.
    void StopCommThread();
    DWORD GetCommThreadId() const { return m_dwCommThreadId; }
    // The wait dialog shows the text (bShow) or hides; ShowWaitTextFor hides it after nSeconds.
    void ShowWaitText(LPCSTR lpszText, BOOL bShow);
    void ShowWaitTextFor(LPCSTR lpszText, int nSeconds);

    //---- Hall messages ----

    // Reads the record key file of the hall folder; without it a message box says why and
    // the result is FALSE (the client cannot talk to the hall).
    BOOL LoadHallKey();
    // AES-128 over whole 16-byte blocks with the record key; FALSE without a key or for a
    // length that is not a multiple of 16.
    BOOL EncipherHallRecord(int nLen, const BYTE* pInput, BYTE* pOutput);
    BOOL DecipherHallRecord(int nLen, BYTE* pOutput, const BYTE* pInput);
    // TRUE when a record came from the process that owns the hall window of the command
    // line; a refusal is logged.
    BOOL IsFromHall(const COPYDATASTRUCT* pData);
    // The main window's handle as the hall reaches it (offered to other processes), or NULL.
    HWND GetMainWindowForHall();
    void SendHallStatus(HWND hWnd);
    BOOL SendHallRecord(LPCSTR lpszText, int nRequestCode);
    BOOL SendRoomMove(int nTargetRoomID);
    void SetSignAnswerWindow(HWND hWnd) override { m_hSignAnswerWnd = hWnd; }
    HWND GetSignAnswerWindow() const { return m_hSignAnswerWnd.load(); }
    std::string GetHallSign();
    BOOL OnHallSignAnswer(const COPYDATASTRUCT* pData) override;
    void OpenWebPage(LPCSTR lpszUrl, BOOL bWithSign);
    BOOL PostToHallFrame(UINT message, WPARAM wParam, LPARAM lParam);

    // The connection's wait cursor is the application's.
    void BeginWaitCursor() override { CWinApp::BeginWaitCursor(); }
    void EndWaitCursor() override { CWinApp::EndWaitCursor(); }

    //---- The scene ----

    // The root scene as the game frame, or null while there is none.
    CGameFrame* GetFrameScene();
    // The scene's message boxes; nothing while there is no scene.
    void ShowMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                        DWORD dwStyle, LPCSTR lpszFace);
    void ShowInfoBox(LPCSTR lpszText, int nSeconds, DWORD dwStyle, LPCSTR lpszFace);
    void ShowLinkBox(LPCSTR lpszText, LPCSTR lpszLink, int nLinkMode, int nSeconds, DWORD dwStyle, LPCSTR lpszFace,
                     LPCSTR lpszFirstButton, LPCSTR lpszSecondButton);
    // The connection's Close; nothing without a connection.
    void CloseConnection();
    // The leave request; a refusal shows the server's text and gives FALSE. Otherwise the
    // hall hears that the player left (by the announced window handle) and the communication thread
    // stops: TRUE, the window may go.
    BOOL LeaveTable();

    // Event 80000057 with the markup text to the system layer; nothing without one.
    void AddChatText(LPCSTR lpszMarkup) override;

    //---- Hall fields ----

    int GetHallArg1() const override { return m_nHallGameID; }
    LPCSTR GetServerHost() const { return m_szServerHost; }
    int GetHallRoomID() const { return m_nHallRoomID; }
    HWND GetHallWindow() const;
    int GetHallWord4() const { return m_nHallWord4; }
    int GetUserID() const override { return m_nUserID; }
    int GetHallTableNO() const { return m_nHallTableNO; }
    int GetChairNO() const override { return m_nChairNO; }
    BOOL IsLookOn() const override { return m_bLookOn; }
    BOOL IsRelaunched() const { return m_bRelaunched; }
    LPCSTR GetTitle() const override { return m_szTitle; }
    int GetServerPort() const { return m_nServerPort; }
    // The title when it can name one folder or registry key, else the game code name.
    std::string GetTitleForPaths() const;

    //---- Construction values ----

    const std::string& GetGameCodeName() const { return m_strGameCodeName; }
    int GetMajorVersion() const override { return m_nMajorVersion; }
    int GetMinorVersion() const override { return m_nMinorVersion; }
    int GetGameID() const { return m_nGameID; }
    BOOL IsSmallScreen() const { return m_bSmallScreen; }

    //---- Room and table ----

    int GetRoomID() const override { return m_RoomInfo.nRoomID; }
    DWORD GetRoomOptions() const override { return m_RoomInfo.dwOptions; }
    // The playing-state query brings the server's room options.
    void SetRoomOptions(DWORD dwOptions) override { m_RoomInfo.dwOptions = dwOptions; }
    DWORD GetRoomConfigs() const { return m_RoomInfo.dwConfigs; }
    int GetRoomConfigWord() const override { return m_RoomInfo.nConfigWord; }
    int GetRoomConfigWord3() const override { return m_RoomInfo.nConfigWord3; }
    DWORD GetHallFlags() const { return m_RoomInfo.dwHallFlags; }
    void SetHallFlags(DWORD dwFlags) { m_RoomInfo.dwHallFlags = dwFlags; }
    // The word 536 bytes into the room and table records, which is the table block's byte 92.
    int GetRoomWord536() const { return m_TableBlock.nReserved16[(536 - sizeof(RoomInfo) - 16) / 4]; }
    int GetRoomNoticeWord() const { return m_RoomInfo.nNoticeWord; }
    std::string GetRoomName() const;
    std::string GetWelcomeName() const;
    // The notice host when it is a plain host name, else empty.
    std::string GetNoticeHost() const;
    std::string GetMatchName() const;
    std::string GetMatchFormatName() const;
    std::string GetMatchFormatDesc() const;
    std::string GetAwardUrl() const;
    int GetMatchFeeKind() const { return m_MatchTail.nFeeKind; }
    int GetMatchFeeAmount() const { return m_MatchTail.nFeeAmount; }
    int GetTableNO() const override { return m_TableBlock.nTableNO; }
    int GetTableChairs() const { return m_TableBlock.nPlayerCount; }
    void SetTableChairs(int nCount) { m_TableBlock.nPlayerCount = nCount; }
    int GetTableHeaderWord61() const override { return m_nTableWord; }
    BOOL IsSilverRoom() const { return (m_RoomInfo.dwOptions & ROOM_OPTION_SILVER) != 0; }
    BOOL HasRoomOption4000() const { return (m_RoomInfo.dwOptions & ROOM_OPTION_KEEP_PLAYING) != 0; }
    BOOL IsRoomConfigBit1() const override { return (m_RoomInfo.dwConfigs & ROOM_CONFIG_BIT1) != 0; }
    BOOL IsRoomConfigBit3() const override { return (m_RoomInfo.dwConfigs & ROOM_CONFIG_RANDOM_TABLES) != 0; }
    BOOL IsRoomConfigBit6() const override { return (m_RoomInfo.dwConfigs & ROOM_CONFIG_BIT6) != 0; }
    BOOL IsRoomConfigBit7() const override { return (m_RoomInfo.dwConfigs & ROOM_CONFIG_BIT7) != 0; }
    BOOL IsRoomKindBelow500() const { return m_MatchInfo.nRoomKind < MATCH_ROOM_KIND_PLAYING; }
    BOOL IsRoomKind500() const { return m_MatchInfo.nRoomKind >= MATCH_ROOM_KIND_PLAYING; }
    BOOL IsRoomKind600() const { return m_MatchInfo.nRoomKind >= MATCH_ROOM_KIND_RANKING; }

    //---- Players ----

    // The seated players first, then the watchers; null when absent.
    PlayerRecord* FindUser(int nUserID) override;
    SeatRecord* FindSeatInfo(int nUserID);
    BOOL IsPlayer(int nUserID) const;
    BOOL IsWatcher(int nUserID) const;
    BOOL HasChairPlayer(int nChair) const;
    int GetChairUserID(int nChair) const;
    int GetUserChair(int nUserID) override;
    int GetChairDuan(int nChair) const;
    std::string GetChairUserName(int nChair) const;
    std::string GetChairDisplayName(int nChair) const;
    std::string GetUserName(int nUserID) override;
    std::string GetUserDisplayName(int nUserID);
    BOOL IsUserFlag1(int nUserID);
    BOOL IsUserFlag1000(int nUserID);
    int GetUserField164(int nUserID);
    std::string GetHallString(int nIndex) const;

    // Null outside 0 to 7 (players) or 0 to 63 (watchers).
    PlayerRecord* GetPlayer(int nChair);
    PlayerRecord* GetWatcher(int nIndex);
    SeatRecord* GetSeat(int nIndex);
    const TableHeader& GetTableHeader() const { return m_TableHeader; }
    const MatchInfo& GetMatchInfo() const { return m_MatchInfo; }
    MatchRankHead& GetMatchRankHead() { return m_MatchRankHead; }
    MatchRankEntry* GetMatchRankEntries() { return m_MatchRank; }
    const GameResult& GetRoundResult() const { return m_RoundResult; }
    // The match state's room kind (MATCH_ROOM_KIND_*), set by the match notifications.
    void SetRoomKind(int nRoomKind) { m_MatchInfo.nRoomKind = nRoomKind; }
    // The scene's countdown keeps the seconds to the match start here.
    void SetSecondsToStart(int nSeconds) { m_MatchInfo.nSecondsToStart = nSeconds; }
    // The advert page address that the server gave last.
    std::string GetAdvertAddress() const { return m_szAdvertAddress; }
    void SetAdvertAddress(const std::string& strAddress);

    //---- Score history ----

    int GetScoreRound() const { return m_nScoreRound; }
    int GetHistoryScore(int nChair, int nSlot) const;
    int GetScoreTotal(int nChair) const;

    //---- Room list ----

    void ClearRoomList(int nMode);
    const std::vector<RoomListEntry>& GetRoomList() const { return m_RoomList; }
    int GetRoomListMode() const { return m_nRoomListMode; }
    // The room id of the neighbour above (bUp) or below the hall's room that the own
    // record qualifies for, or -1.
    int FindAdjacentRoom(BOOL bUp);

    //---- Paths and settings ----

    std::string GetModuleDir() const;
    std::string GetTempDir() const;
    std::string GetGameIniPath() const;
    std::string GetSkinIniPath() const override;
    std::string GetHallIniPath() const;
    std::string GetUserDataPath() const;
    std::string GetAdvertUrl() const;
    std::string GetPayUrl() const;
    // The shop's host name (section "ADVERT", key "Shop"), empty when unset or not a plain host.
    std::string GetShopHost() const;
    // The shop page the advert bar shows in offline test mode (section "ADVERT", key
    // "OfflineShop"), empty when unset.
    std::string GetOfflineShopUrl() const;
    // The complaint service's scheme and host ([ADVERT] Advice), empty when not set.
    std::string GetAdviceUrl() const;
    COLORREF GetAdvHeaderColor() const { return m_crCommon[COLOR_ADV_HEADER]; }
    COLORREF GetAdvTextColor() const { return m_crCommon[COLOR_ADV_TEXT]; }
    COLORREF GetAdvBkColor() const { return m_crCommon[COLOR_ADV_BK]; }
    COLORREF GetAdvGridColor() const { return m_crCommon[COLOR_ADV_GRID]; }
    COLORREF GetPlayerViewHeaderColor() const { return m_crCommon[COLOR_PLAYER_VIEW_HEADER]; }
    COLORREF GetPlayerViewTextColor() const { return m_crCommon[COLOR_PLAYER_VIEW_TEXT]; }
    COLORREF GetTitleTextColor() const { return m_crCommon[COLOR_TITLE_TEXT]; }

    //---- Replays ----

    // A replay's own user and chair become the hall fields.
    void SetReplayUser(int nUserID, int nChairNO);
    // A match replay's table header, and the room id, table word, table number and player
    // count taken from it.
    void SetReplayTableHeader(const TableHeader& header);
    // Fills a player record from a seat record and places it at chair and table.
    void SeatToPlayerRecord(PlayerRecord& record, const SeatRecord& seat, int nChair, int nTableNO);

protected:
    // Own chair -1 becomes 0 before the scene is told of a match reply.
    void FixOwnChair();
    // The main window; it hosts the engine and the root scene.
    CGameFrameWnd* m_pMainFrame = nullptr;

private:
    // A failed entry or login: its error shown for a moment, then the frame closed; FALSE.
    BOOL FailEntry(const std::string& strError);
    // The box asking for a safe-box transfer, its answer to the input bar; none without one.
    void OfferSafeBoxTransfer(LPCSTR lpszText, int nLimit);
    // Event {0, id, 0, 0} to the object of that name among the system layer's objects.
    void NotifySubSystemChild(LPCSTR lpszName, DWORD dwEventId);
    // Reads the seven common colours of the skin settings file.
    void ReadCommonColors();
    // SendRoomMove to the neighbour above (bUp) or below; FALSE when none takes the player.
    BOOL MoveToAdjacentRoom(BOOL bUp);

    BOOL m_bReplayMode = FALSE;
    BOOL m_bSmallScreen = FALSE;
    BOOL m_bOfflineTest = FALSE;
    BOOL m_bKeepWaitText = FALSE;
    BOOL m_bMatch = FALSE;
    BOOL m_bRestartOnExit = FALSE;
    DWORD m_dwVersionCheck[2] = {};
    int m_nMajorVersion;
    int m_nMinorVersion;
    int m_nGameID;
    std::string m_strGameCodeName;
    std::map<int, std::string> m_HallStrings;
    BOOL m_bRejoin = FALSE;
    BOOL m_bLostInGame = FALSE;
    BOOL m_bGameRunning = FALSE;

    // Hall fields, in command-line order; fields 12 to 14 live in the room info.
    int m_nHallGameID = 0;
    char m_szServerHost[SERVER_HOST_SIZE] = {};
    int m_nHallRoomID = 0;
    int m_nHallWindow = 0;
    int m_nHallWord4 = 0;
    int m_nUserID = 0;
    int m_nHallTableNO = -1;
    int m_nChairNO = -1;
    BOOL m_bLookOn = FALSE;
    BOOL m_bRelaunched = FALSE;
    char m_szTitle[GAME_TITLE_SIZE] = {};
    int m_nServerPort = 0;

    // Room, table and player state.
    RoomInfo m_RoomInfo{};
    TableBlock m_TableBlock{};
    MatchTail m_MatchTail{};
    GameResult m_RoundResult{};
    PlayerRecord m_Players[PLAYER_CHAIR_MAX]{};
    PlayerRecord m_Watchers[TABLE_WATCHER_MAX]{};
    TableHeader m_TableHeader{};
    int32_t m_nTableWord = 0;
    SeatRecord m_Seats[PLAYER_CHAIR_MAX]{};
    MatchInfo m_MatchInfo{};
    MatchRankHead m_MatchRankHead{};
    MatchRankEntry m_MatchRank[MATCH_RANK_MAX]{};
    char m_szAdvertAddress[ADVERT_ADDRESS_SIZE] = {};
    std::vector<RoomListEntry> m_RoomList;
    int m_nRoomListMode = 0;
    int32_t m_nScoreRing[PLAYER_CHAIR_MAX][SCORE_RING_SIZE] = {};
    int32_t m_nScoreTotals[PLAYER_CHAIR_MAX] = {};
    int m_nScoreRound = 0;

    std::string m_strSkinIniPath;
    COLORREF m_crCommon[COMMON_COLOR_COUNT] = {};

    // The communication thread: its object is freed here once it has ended.
    CWinThread* m_pCommThread = nullptr;
    DWORD m_dwCommThreadId = 0;

    // The hall channel.
    BYTE m_HallKey[HALL_KEY_SIZE] = {};
    BOOL m_bHallKey = FALSE;
    std::atomic<HWND> m_hSignAnswerWnd{nullptr}; // set by the communication thread
    CHallSignRequests m_SignRequests;
};
