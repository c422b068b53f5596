#include "framework/scene/GameFrameWnd.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/objects/WindowObject.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/app/NotifySink.h"
#include "framework/app/WebPageRecord.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/AdvertBar.h"
#include "framework/protocol/HallRecords.h"
#include "framework/protocol/PlayerRecords.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/NoticeDownload.h"
#include "net/Log.h"
#include "net/NetMsg.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/Input.h"
#include "platform/win/Clock.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"

namespace {

constexpr DWORD CLOSE_AFTER_LEAVE_MS = 3000;
constexpr DWORD HALL_WATCH_MS = 1000;
constexpr int DEFAULT_STATISTICS_SECONDS = 60;
constexpr int PLAYER_LEFT_SECONDS = 3;
constexpr DWORD STARTUP_FAILURE_PAUSE_MS = 2000;
constexpr int LOST_BOX_SECONDS = 30;
constexpr DWORD LOST_BOX_STYLE = 0x31;
// Byte 288 of the match block's room info: the notice period in seconds.
constexpr size_t MATCH_NOTICE_SECONDS_AT = 288;

} // namespace

BOOL CGameFrameWnd::Create(LPCSTR windowName, DWORD style, DWORD exStyle, const RECT& rect, HWND parent)
{
    RECT area = rect;
    PreCreateWindow(style, area);
    return CLumivaneWnd::Create(windowName, style, exStyle, area, parent);
}

void CGameFrameWnd::PreCreateWindow(DWORD& style, RECT& rect)
{
    style = FRAME_WINDOW_STYLE;
    RECT area{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        rect = area;
}

UINT_PTR CGameFrameWnd::GetTimerId(UINT_PTR nTimer) const
{
    switch (nTimer) {
    case FRAME_TIMER_HALL_WATCH:
        return m_nTimer1;
    case FRAME_TIMER_NOTICE:
        return m_nTimer2;
    case FRAME_TIMER_CLOSE_AFTER_LEAVE:
        return m_nTimer3;
    case FRAME_TIMER_STATISTICS:
        return m_nTimer5;
    default:
        return 0;
    }
}

void* CGameFrameWnd::GetDialogBar() { return nullptr; }

void CGameFrameWnd::StartStatisticsTimer(int nSeconds)
{
    KillFrameTimer(m_nTimer5);
    if (nSeconds > 0)
        m_nTimer5 = SetTimer(GetSafeHwnd(), FRAME_TIMER_STATISTICS, static_cast<UINT>(nSeconds) * 1000, nullptr);
}

void CGameFrameWnd::StartDefaultStatisticsTimer() { StartStatisticsTimer(DEFAULT_STATISTICS_SECONDS); }

void CGameFrameWnd::OnFrameHook() {}

void CGameFrameWnd::OnConnectionLost()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    pApp->SetLostInGame(pApp->IsGameRunning());
    pApp->CloseConnection();
    char szText[512];
    if (pApp->IsGameRunning() && !pApp->IsLookOn())
        // The hall's names are drawn as they are, never as colour tags.
        std::snprintf(szText, sizeof szText, "断线了！请尽快重入房间续玩。\r\n\r\n您的位置【%s_%s】。",
                      CanvasText(pApp->GetRoomName()).c_str(), CanvasText(pApp->GetWelcomeName()).c_str());
    else
        std::snprintf(szText, sizeof szText, "%s", "与服务器连接断开。");
    if (pApp->GetMainWindowHandle())
        pApp->ShowInfoBox(szText, LOST_BOX_SECONDS, LOST_BOX_STYLE, "pqf大哭");
}

void CGameFrameWnd::OnPlayerLeft(const HallPlayerQuitRecord& record)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    char szText[256];
    std::snprintf(szText, sizeof szText, "%s已经退出,游戏结束。", pApp->GetChairDisplayName(record.nChairNO).c_str());
    pApp->ShowWaitTextFor(szText, PLAYER_LEFT_SECONDS);
    m_nTimer3 = SetTimer(GetSafeHwnd(), FRAME_TIMER_CLOSE_AFTER_LEAVE, CLOSE_AFTER_LEAVE_MS, nullptr);
}

LRESULT CGameFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(lParam);
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return CLumivaneWnd::WindowProc(message, wParam, lParam);
    case WM_COPYDATA:
        OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return CLumivaneWnd::WindowProc(message, wParam, lParam);
    case WM_TIMER:
        // The engine's frame timer has its own callback; only the frame's ids come here.
        OnTimer(static_cast<UINT_PTR>(wParam));
        return CLumivaneWnd::WindowProc(message, wParam, lParam);
    case WM_DESTROY:
        OnDestroy();
        return CLumivaneWnd::WindowProc(message, wParam, lParam);
    case WM_CLOSE:
        if (OnClose())
            return CLumivaneWnd::WindowProc(message, wParam, lParam);
        return 0;
    case WM_FRAME_STARTUP_DONE:
        OnStartupDone();
        return 0;
    case WM_WEB_PAGE_OPENED:
        if (CGameApp* pApp = CGameApp::Current())
            pApp->ShowWaitText("", FALSE);
        return 0;
    case WM_SERVER_MESSAGE:
        CNotifySink::ShowServerMessage(GetSafeHwnd(), wParam);
        return 0;
    case WM_NET_MESSAGE:
        OnNetMessage(wParam, lParam);
        return 0;
    case WM_FRAME_NOTICE_READY:
        OnNoticeReady(std::unique_ptr<NoticeJob>(reinterpret_cast<NoticeJob*>(wParam)));
        return 0;
    case WM_FRAME_CHAT_TEXT:
        if (CGameApp* pApp = CGameApp::Current())
            pApp->AddChatText(reinterpret_cast<LPCSTR>(wParam));
        return 0;
    default:
        return CLumivaneWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CGameFrameWnd::OnCreate(LPARAM lParam)
{
    if (CLumivaneWnd::WindowProc(WM_CREATE, 0, lParam) == -1)
        return -1;
    m_nTimer1 = SetTimer(GetSafeHwnd(), FRAME_TIMER_HALL_WATCH, HALL_WATCH_MS, nullptr);
    return 0;
}

void CGameFrameWnd::OnPresented()
{
    if (m_bTableShown)
        return;
    CGameApp* pApp = CGameApp::Current();
    // The scene's layout gives the view its rectangle.
    auto* pView = dynamic_cast<WindowObject*>(pApp ? pApp->GetGameView() : nullptr);
    RECT rect{};
    if (pView)
        pView->GetRect(&rect);
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    m_bTableShown = true;
    LogPrintf("table shown");
}

void CGameFrameWnd::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    if (!pInfo)
        return;
    auto* pScene = dynamic_cast<CGameFrame*>(GetRootObject());
    if (pScene && !pScene->IsWorkAreaSize()) {
        pInfo->ptMaxSize = {pScene->GetFitWidth(), pScene->GetFitHeight()};
        return;
    }
    if (RECT area{}; SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        pInfo->ptMaxSize = {area.right - area.left, area.bottom - area.top};
}

void CGameFrameWnd::OnCopyData(const COPYDATASTRUCT* pData)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pData)
        return;
    const DWORD dwCode = static_cast<DWORD>(pData->dwData);
    if (dwCode != HALL_CODE_STARTUP && dwCode != HALL_CODE_WATCHER && dwCode != HALL_CODE_PLAYER_QUIT &&
        dwCode != HALL_CODE_DETAIL && dwCode != HALL_CODE_IGNORED)
        return;
    // Only the hall's own process speaks here, and only whole cipher blocks are read.
    if (!pApp->IsFromHall(pData) || !pData->lpData || pData->cbData == 0 || pData->cbData % 16 != 0)
        return;
    const int nLen = static_cast<int>(pData->cbData);
    std::unique_ptr<BYTE[]> pRecord(new BYTE[pData->cbData]);
    if (!pApp->DecipherHallRecord(nLen, pRecord.get(), static_cast<const BYTE*>(pData->lpData)))
        return;
    HandleHallRecord(dwCode, pRecord.get(), nLen);
}

void CGameFrameWnd::HandleHallRecord(DWORD dwCode, const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    switch (dwCode) {
    case HALL_CODE_STARTUP:
        if (pApp->IsMatch()) {
            if (static_cast<size_t>(nLen) >= MATCH_NOTICE_SECONDS_AT + sizeof(int32_t)) {
                int32_t nSeconds = 0;
                std::memcpy(&nSeconds, pRecord + MATCH_NOTICE_SECONDS_AT, sizeof nSeconds);
                if (nSeconds > 0) {
                    const UINT nPeriod = static_cast<UINT>(nSeconds) * 1000;
                    m_nTimer2 =
                        SetTimer(GetSafeHwnd(), FRAME_TIMER_NOTICE,
                                 nPeriod < FRAME_NOTICE_MIN_PERIOD_MS ? FRAME_NOTICE_MIN_PERIOD_MS : nPeriod, nullptr);
                }
            }
            OnGameStartup(pRecord, nLen, "比赛程序初始化失败!");
        } else {
            OnGameStartup(pRecord, nLen, "游戏程序初始化失败!");
        }
        break;
    case HALL_CODE_WATCHER:
        OnLookOnEnter(pRecord, nLen);
        break;
    case HALL_CODE_PLAYER_QUIT:
        OnPlayerQuit(pRecord, nLen);
        break;
    case HALL_CODE_DETAIL:
        OnShowPlayer(pRecord, nLen);
        break;
    default:
        break;
    }
}

void CGameFrameWnd::OnGameStartup(const BYTE* pBlock, int nLen, LPCSTR lpszFailure)
{
    CGameApp* pApp = CGameApp::Current();
    const BOOL bOk =
        pApp->IsMatch() ? pApp->ImportMatchStartupBlock(pBlock, nLen) : pApp->ImportStartupBlock(pBlock, nLen);
    if (bOk) {
        PostMessageA(GetSafeHwnd(), WM_FRAME_STARTUP_DONE, 0, 0);
        return;
    }
    LogPrintf("%s", lpszFailure);
    pApp->ShowWaitText(lpszFailure, TRUE);
    Sleep(STARTUP_FAILURE_PAUSE_MS);
    PostMessageA(GetSafeHwnd(), WM_CLOSE, 0, 0);
}

void CGameFrameWnd::OnLookOnEnter(const BYTE* pRecord, int nLen)
{
    if (nLen < static_cast<int>(sizeof(PlayerRecord)))
        return;
    PlayerRecord record;
    std::memcpy(&record, pRecord, sizeof record);
    CGameApp::Current()->AddWatcher(record);
}

void CGameFrameWnd::OnShowPlayer(const BYTE* pRecord, int nLen)
{
    auto* pScene = dynamic_cast<CGameFrame*>(GetRootObject());
    if (nLen < static_cast<int>(sizeof(PlayerRecord)) || !pScene)
        return;
    PlayerRecord record;
    std::memcpy(&record, pRecord, sizeof record);
    POINT cursor{};
    if (GetCursorPos(&cursor) && ScreenToClient(GetSafeHwnd(), &cursor))
        pScene->ShowPlayerDetailNear(record, cursor.x, cursor.y);
    else
        pScene->ShowPlayerDetailEx(record);
}

void CGameFrameWnd::OnPlayerQuit(const BYTE* pRecord, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (nLen < static_cast<int>(sizeof(HallPlayerQuitRecord)) || !m_bCloseAfterLeave)
        return;
    HallPlayerQuitRecord record;
    std::memcpy(&record, pRecord, sizeof record);
    if (record.nTableNO != pApp->GetTableNO() ||
        record.dwHallWindow != static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pApp->GetHallWindow())))
        return;
    if (!pApp->IsLookOn())
        if (CGameConnection* pConnection = pApp->GetConnection())
            pConnection->SendRequest201120(record.nUserID, record.nChairNO);
    OnPlayerLeft(record);
}

void CGameFrameWnd::OnTimer(UINT_PTR nIDEvent)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    switch (nIDEvent) {
    case FRAME_TIMER_HALL_WATCH:
        if (!pApp->IsOfflineTest() && !IsWindow(pApp->GetHallWindow()))
            PostQuitMessage(0);
        break;
    case FRAME_TIMER_NOTICE:
        DownloadNotice();
        break;
    case FRAME_TIMER_CLOSE_AFTER_LEAVE:
        KillFrameTimer(m_nTimer3);
        if (m_bCloseAfterLeave && pApp->GetMainWindowHandle())
            PostMessageA(pApp->GetMainWindowHandle(), WM_CLOSE, 0, 0);
        break;
    case FRAME_TIMER_STATISTICS:
        if (CGameConnection* pConnection = pApp->GetConnection())
            pConnection->ReportResponseTimes();
        break;
    default:
        break;
    }
}

void CGameFrameWnd::DownloadNotice()
{
    CGameApp* pApp = CGameApp::Current();
    const std::string strHost = pApp->GetNoticeHost();
    const std::string strPath = "/notify/game/" + std::to_string(pApp->GetHallArg1()) + ".txt";
    if (!StartNoticeDownload(GetSafeHwnd(), WM_FRAME_NOTICE_READY, strHost, strPath))
        LogPrintf("notice: not fetched from host \"%s\"", strHost.c_str());
}

void CGameFrameWnd::OnNoticeReady(std::unique_ptr<NoticeJob> pJob)
{
    CGameApp* pApp = CGameApp::Current();
    GameObject* pSubSystem = pApp ? pApp->GetSubSystem() : nullptr;
    if (!pJob->bDone || !pSubSystem)
        return;
    pSubSystem->OnEvent(ObjectEvent{pSubSystem->GetId(), EVENT_SIDE_NOTICE, ParamOf(pJob->strText.c_str()), 0});
}

void CGameFrameWnd::OnStartupDone()
{
    WindowObject* pRoot = GetRootObject();
    if (!pRoot)
        return;
    pRoot->Startup();
    CGameApp* pApp = CGameApp::Current();
    GameObject* pSubSystem = pApp ? pApp->GetSubSystem() : nullptr;
    auto* pAdvert = pSubSystem ? dynamic_cast<CAdvertBar*>(pRoot->FindObjectByName(ADVERT_BAR_NAME)) : nullptr;
    if (pAdvert)
        pAdvert->LoadAdvertPage();
}

void CGameFrameWnd::OnNetMessage(WPARAM wParam, LPARAM lParam)
{
    std::unique_ptr<NetMsgHeader> pHeader(reinterpret_cast<NetMsgHeader*>(wParam));
    std::unique_ptr<NetMsgRecord> pRecord(reinterpret_cast<NetMsgRecord*>(lParam));
    m_dwLastMessageTick = GetTickCount();
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    if (pHeader && pRecord && pConnection && pHeader->dwSocketId == pConnection->GetSocketId()) {
        const DWORD dwMsgId = pRecord->dwHead[1];
        if (IsEndNotice(*pHeader) && (dwMsgId == NET_NOTICE_CLOSED || dwMsgId == NET_NOTICE_BROKEN))
            OnConnectionLost();
        else
            DispatchNotify(dwMsgId, pRecord->pBody, pRecord->dwBodyLength);
    }
    if (pRecord)
        FreeMsgRecordBody(pRecord.get());
}

void CGameFrameWnd::DispatchNotify(DWORD dwMsgId, BYTE* pBody, DWORD nLength)
{
    CGameApp* pApp = CGameApp::Current();
    CNotifySink* pNotify = pApp ? pApp->GetNotify() : nullptr;
    WindowObject* pRoot = GetRootObject();
    if (!pNotify)
        return;
    const int nLen = static_cast<int>(nLength);
    // No engine frame runs in the middle of a handler.
    if (pRoot)
        pRoot->LockCore();
    bool bFailed = false;
    try {
        pNotify->DispatchNotify(dwMsgId, pBody, nLen);
    } catch (...) {
        // The last guard: a handler that throws must not leave the engine locked.
        bFailed = true;
    }
    if (pRoot)
        pRoot->UnlockCore();
    if (bFailed) {
        LogPrintf("notification %u failed in its handler", static_cast<unsigned>(dwMsgId));
        if (CGameConnection* pConnection = pApp->GetConnection())
            pConnection->ReportNotifyFailure(dwMsgId, pBody, nLength, pNotify->GetLastNotify());
    }
    pNotify->NoteDispatched(dwMsgId, pBody, nLen);
}

BOOL CGameFrameWnd::OnClose()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return TRUE;
    CGameConnection* pConnection = pApp->GetConnection();
    if (pApp->IsOfflineTest() || !pConnection)
        return TRUE;
    CGameFrame* pScene = pApp->GetFrameScene();
    if (pApp->IsMatch()) {
        // Between the match's start and its ranking the window stays.
        if (pApp->IsRoomKind500() && !pApp->IsRoomKind600()) {
            if (pScene)
                pScene->ShowSureQuitBoard();
            return FALSE;
        }
    } else if (!pApp->IsLookOn() && pConnection->QueryPlaying()) {
        if (pScene)
            pScene->AskBeforeLeaving();
        return FALSE;
    }
    return pApp->LeaveTable();
}

void CGameFrameWnd::OnDestroy()
{
    KillFrameTimer(m_nTimer1);
    KillFrameTimer(m_nTimer2);
    KillFrameTimer(m_nTimer3);
    KillFrameTimer(m_nTimer5);
    // Messages already queued for this window would be dropped with it: free their records.
    MSG msg;
    while (PeekMessageA(&msg, GetSafeHwnd(), WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE))
        FreeNetNotice(msg.wParam, msg.lParam);
    while (PeekMessageA(&msg, GetSafeHwnd(), WM_FRAME_NOTICE_READY, WM_FRAME_NOTICE_READY, PM_REMOVE))
        delete reinterpret_cast<NoticeJob*>(msg.wParam);
    while (PeekMessageA(&msg, GetSafeHwnd(), WM_SERVER_MESSAGE, WM_SERVER_MESSAGE, PM_REMOVE))
        delete[] reinterpret_cast<char*>(msg.wParam);
    // The main window gone ends the UI thread's loop.
    if (CGameApp* pApp = CGameApp::Current(); pApp && pApp->GetMainFrame() == this)
        PostQuitMessage(0);
}

void CGameFrameWnd::KillFrameTimer(UINT_PTR& nId)
{
    if (nId != 0)
        KillTimer(GetSafeHwnd(), nId);
    nId = 0;
}
