#pragma once
// CGameFrameWnd: the client's one top-level window, a borderless window over the work area
// (the skin draws the title bar). On top of the engine window it takes the hall's records,
// hands the server's messages on, watches the hall window, closes after a player left,
// reports response times, and handles the close of a running game. UI thread only.

#include <memory>

#include "engine/window/LumivaneWnd.h"
#include "framework/protocol/SideColumnEvents.h"
#include "platform/win/Messages.h"

constexpr UINT WM_FRAME_STARTUP_DONE = 0x8000 + 1457;
constexpr UINT WM_FRAME_CHAT_TEXT = 0x8000 + 1461;
constexpr UINT WM_FRAME_NOTICE_READY = 0x8000 + 1559;

constexpr UINT_PTR FRAME_TIMER_HALL_WATCH = 1;
constexpr UINT_PTR FRAME_TIMER_NOTICE = 2;
constexpr UINT_PTR FRAME_TIMER_CLOSE_AFTER_LEAVE = 3;
constexpr UINT_PTR FRAME_TIMER_STATISTICS = 5;
// A notice period below one second would start a download at every tick.
constexpr UINT FRAME_NOTICE_MIN_PERIOD_MS = 1000;
// The style the frame's window always gets: WS_POPUP | WS_CLIPCHILDREN | WS_MAXIMIZE |
// WS_SYSMENU | WS_MINIMIZEBOX.
constexpr DWORD FRAME_WINDOW_STYLE = 0x830a0000;

struct HallPlayerQuitRecord;
struct NoticeJob;

class CGameFrameWnd : public CLumivaneWnd {
public:
    CGameFrameWnd() = default;
    ~CGameFrameWnd() override = default;

    // The window over the work area, whatever rectangle and style the caller gives.
    BOOL Create(LPCSTR windowName, DWORD style, DWORD exStyle, const RECT& rect, HWND parent) override;

    //---- Own operations, in slot order ----

    // Null: the game's frame builds no dialog bar (it would have no height and nothing uses it).
    virtual void* GetDialogBar();
    virtual void StartStatisticsTimer(int nSeconds);
    virtual void StartDefaultStatisticsTimer();
    virtual void OnFrameHook();
    virtual void OnConnectionLost();
    virtual void OnPlayerLeft(const HallPlayerQuitRecord& record);

    // The style and rectangle that Create uses: the fixed style over the work area.
    static void PreCreateWindow(DWORD& style, RECT& rect);
    UINT_PTR GetTimerId(UINT_PTR nTimer) const;
    // Once the server says the game ended with a player's leaving, the hall's player-quit
    // record no longer closes the window: the player reads the box and leaves by hand.
    void StopCloseAfterLeave() { m_bCloseAfterLeave = FALSE; }
    // The notice file on a worker thread (timer 2, and the side column's start-up); its job
    // comes back to OnNoticeReady.
    void DownloadNotice();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The daily log notes the first picture that shows the laid-out table (the start-up benchmark waits for it).
    void OnPresented() override;

private:
    LRESULT OnCreate(LPARAM lParam);
    // The maximised size: the scene's restored size unless it is to cover the work area.
    void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    void OnCopyData(const COPYDATASTRUCT* pData);
    void HandleHallRecord(DWORD dwCode, const BYTE* pRecord, int nLen);
    void OnGameStartup(const BYTE* pBlock, int nLen, LPCSTR lpszFailure);
    void OnLookOnEnter(const BYTE* pRecord, int nLen);
    void OnPlayerQuit(const BYTE* pRecord, int nLen);
    // Hall record 7: the detail board of the player the hall describes, at the cursor.
    void OnShowPlayer(const BYTE* pRecord, int nLen);
    void OnTimer(UINT_PTR nIDEvent);
    void OnStartupDone();
    void OnNetMessage(WPARAM wParam, LPARAM lParam);
    void DispatchNotify(DWORD dwMsgId, BYTE* pBody, DWORD nLength);
    // The leave path of WM_CLOSE; TRUE when the window goes.
    BOOL OnClose();
    void OnDestroy();
    void OnNoticeReady(std::unique_ptr<NoticeJob> pJob);
    void KillFrameTimer(UINT_PTR& nId);

    UINT_PTR m_nTimer1 = 0;
    UINT_PTR m_nTimer2 = 0;
    UINT_PTR m_nTimer3 = 0;
    UINT_PTR m_nTimer5 = 0;
    DWORD m_dwLastMessageTick = 0;
    BOOL m_bCloseAfterLeave = TRUE;
    bool m_bTableShown = false;
};
