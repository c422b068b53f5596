#pragma once
// CSystemLayer: the side column of the game window ("SubSystem"). It makes the side bars,
// stacks them inside its rectangle, writes the welcome line and is the one receiver of the
// events by which the rest of the client asks for chat and notice lines. It keeps no
// pointer to a bar: every operation finds the bar by its name and skips a missing one.
// Records arrive as the event's data word with their length in the length word; a reader
// never goes past that length. UI thread only.

#include <cstdint>
#include <string>

#include "engine/objects/WindowObject.h"
#include "framework/protocol/PlayerRecords.h"
#include "framework/protocol/SideColumnEvents.h"

class CAdvertBar;
class CanvasObject;
class CChatBox;
class CGameApp;
class CInputBar;
class CMatchListBar;
class CUserListBar;

// Events of the system bar's buttons.
constexpr DWORD EVENT_SYSTEM_CLEAR_CHAT = 19840395;
constexpr DWORD EVENT_SYSTEM_FACES = 19840396;
constexpr DWORD EVENT_SYSTEM_SCREENSHOT = 19840397;
constexpr DWORD EVENT_SYSTEM_COMPLAINT = 19840398;
constexpr DWORD EVENT_SYSTEM_QUICK_SILVER = 19840399;
constexpr DWORD EVENT_SYSTEM_NOTHING = 19840400;
constexpr DWORD EVENT_SYSTEM_USER_DETAIL = 19840401;

constexpr const char* CHAT_BOX_NAME = "ChatBox";

// Gap between two typed chat lines of an ordinary user.
constexpr DWORD CHAT_THROTTLE_MS = 2000;
// Bytes of a typed line kept locally: an ordinary user's and a member's.
constexpr size_t CHAT_LINE_MAX = 60;
constexpr size_t CHAT_MEMBER_LINE_MAX = 250;

class CSystemLayer : public WindowObject {
public:
    CSystemLayer() = default;
    ~CSystemLayer() override = default;

    // The bars of the room: advert bar and user list (ordinary rooms) or the match list,
    // then the chat box and the system bar.
    void Create() override;
    // Takes every event (1); see the event table in SystemLayer.cpp.
    DWORD OnEvent(const ObjectEvent& event) override;
    // Stacks the present bars from top to bottom in the layer's rectangle.
    void Layout() override;
    // Once per table entry: the bars' first drawing, the welcome line, the notice file.
    void Startup() override;

    //---- Own operations, in slot order ----

    virtual void ReservedHook();
    virtual void ResumeMatchClock();
    virtual void ClearChat();
    virtual void SaveScreenshot();
    virtual void OpenComplaintPage();
    virtual void ShowFacePicker();
    virtual void OnFacePicked(LPCSTR lpszCode, int nLength, BOOL bToInput);
    virtual void SendChat(LPCSTR lpszText);
    virtual void OnChatReceived(const BYTE* pRecord, int nLen);
    virtual void OnTableMessage(const BYTE* pRecord, int nLen);
    virtual void ShowNotice(LPCSTR lpszText);
    virtual void OnMatchEntered(EngineParam data);
    virtual void CreateAdvertBar();
    virtual void CreateOperateBar();
    virtual void CreateUserListBar();
    virtual void CreateMatchListBar();
    virtual void CreateChatBox();
    virtual void CreateSystemBar();
    virtual int GetAdvertBarHeight();
    virtual int GetOperateBarHeight();
    virtual int GetMatchListBarHeight();
    virtual int GetUserListBarHeight();
    virtual int GetUserListRowHeight();
    virtual int GetChatBoxHeight();
    virtual int GetInputBarHeight();
    virtual void GetQuickPhrases();
    virtual void OpenQuickSilver();
    virtual void PrepareQuickSilver();
    virtual void OnAmuletSkill(const BYTE* pRecord, int nLen);
    virtual void HandleBroadcastEvent(EngineParam data);
    virtual void OnPlayerEnter(PlayerRecord* pRecord);
    virtual void OnPlayerLeave(PlayerRecord* pRecord);
    virtual void OnLookOnEnter(PlayerRecord* pRecord);
    virtual void OnLookOnLeave(PlayerRecord* pRecord);
    virtual void OnRandomTable();
    virtual void OnTableChanged();
    virtual void OnSilverNotice(const BYTE* pRecord, int nLen);
    virtual void OnRechargeNotice(const BYTE* pRecord, int nLen);
    virtual void OnLotteryState(const BYTE* pRecord, int nLen);
    virtual void OnLotteryCount(const BYTE* pRecord, int nLen);
    virtual void OnLotteryResult(const BYTE* pRecord, int nLen);
    virtual void OnLotteryBroadcast(const BYTE* pRecord, int nLen);
    virtual void OnServerNotice(const BYTE* pRecord, int nLen);
    virtual void OnTaskAwardFailed(const BYTE* pRecord, int nLen);
    // The match list bar's rows read again from the ranking; nothing without the bar.
    virtual void RefreshMatchList();

    DWORD GetLastChatTick() const { return m_dwLastChatTick; }
    CanvasObject* GetBackgroundCanvas() const { return m_pBackground; }

protected:
    // The bar of that name among the scene's objects, or null.
    GameObject* FindBar(LPCSTR lpszName);
    CAdvertBar* FindAdvertBar();
    CInputBar* FindInputBar();
    CMatchListBar* FindMatchListBar();
    CUserListBar* FindUserListBar();
    // A leaving watcher loses the right to see the own cards.
    void ForgetAllowedWatcher(const PlayerRecord* pRecord);
    // A new table or a player gone: the score history starts again.
    void ClearScoresOfAdvertBar();
    // The height of frame 0 of a skin image; 0 when it is missing.
    int ImageHeight(LPCSTR lpszName);
    // A user who is not watching in a random-table room.
    BOOL IsRandomTablePlayer();
    // The three roads of a line into the chat box.
    void AddChatText(const std::string& line);
    void AddToChatBox(const std::string& line);
    void AddToChatView(const std::string& line);
    CChatBox* FindChatBox();
    BOOL HasChatBox();
    // Another player's text as the chat may show it.
    static std::string PeerText(const std::string& text);
    void LayoutChatBox();
    void WriteWelcomeLine();
    // The strip behind the advert bar and the user list: W x H from the top edge nTop.
    void LayoutBackground(int nLeft, int nTop, int nWidth, int nHeight);

private:
    DWORD m_dwLastChatTick = 0;
    CanvasObject* m_pBackground = nullptr;
};
