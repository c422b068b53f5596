// The application's start-up and shut-down, its main window, the enter steps and the boxes
// it shows through the scene.

#include "framework/app/GameApp.h"

#include <cstdio>
#include <string>

#include "engine/objects/WindowObject.h"
#include "engine/util/EngineFiles.h"
#include "framework/app/MarkupText.h"
#include "framework/connection/GameCommThread.h"
#include "framework/connection/GameConnection.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "framework/scene/SkinIcon.h"
#include "net/HallHelpers.h"
#include "net/Log.h"
#include "net/MsgSocket.h"
#include "net/NetMsg.h"
#include "platform/display/DisplayWindows.h"
#include "platform/shell/Shell.h"
#include "platform/sock/Winsock.h"
#include "platform/win/MainWindow.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"

namespace {

constexpr uint32_t LOG_FLAGS = 0xA001D;
constexpr DWORD CONNECT_FAILURE_PAUSE_MS = 2000;
constexpr DWORD VERSION_FAILURE_PAUSE_MS = 3000;
constexpr DWORD ENTER_FAILURE_PAUSE_MS = 2000;
constexpr DWORD CLOSE_NOTICE_PAUSE_MS = 5000;
constexpr int SILVER_BOX_SECONDS = 10;

} // namespace

BOOL CGameApp::InitInstance()
{
    LogInit("Game", LOG_FLAGS);
    // Links in chat and notices may open only the program's and the hall's folders.
    ShellSetOpenableFolders({GetModuleFolder(), GetHallDir()});
    // The hall's records are read with its key: without it nothing from the hall is taken.
    // A replay has no hall, so it needs no key.
    if (!ParseHallCommandLine() || (!IsReplayMode() && !LoadHallKey()))
        return FALSE;
    RegisterSocketWndClass();
    WSADATA data;
    if (WSAStartup(0x0101, &data) != 0) {
        MessageBoxA(nullptr, "Windows通信端口初始化失败。", nullptr, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (!StartCommThread())
        return FALSE;
    return ConnectServer();
}

BOOL CGameApp::ConnectServer()
{
    if (m_bOfflineTest)
        return TRUE;
    CGameConnection* pConnection = GetConnection();
    if (!pConnection)
        return FALSE;
    ShowWaitText("正在连接游戏服务器......", TRUE);
    pConnection->LoadProxySettings(GetHallIniPath().c_str());
    pConnection->UseCipherKey2();
    pConnection->SetOwnerThread(m_dwCommThreadId);
    int nProxyFailed = 0;
    if (!pConnection->Connect("", m_szServerHost, static_cast<USHORT>(m_nServerPort), &nProxyFailed)) {
        char szText[256];
        if (nProxyFailed == 1)
            std::snprintf(szText, sizeof szText, "无法连接代理服务器【%s】，请检查设置是否正确。",
                          pConnection->GetProxyHost().c_str());
        else
            std::snprintf(szText, sizeof szText, "%s", "无法连接游戏服务器，请稍后再试。");
        ShowWaitText(szText, TRUE);
        Sleep(CONNECT_FAILURE_PAUSE_MS);
        SendHallStatus(nullptr);
        return FALSE;
    }
    std::string strError;
    int32_t nWord1 = 0;
    int32_t nWord2 = 0;
    const BOOL bVersionMatches = pConnection->CheckVersion(strError, &nWord1, &nWord2);
    // The hall's status record tells which version the server wants.
    SetVersionCheck(static_cast<DWORD>(nWord1), static_cast<DWORD>(nWord2));
    if (!bVersionMatches) {
        ShowWaitText(strError.c_str(), TRUE);
        Sleep(VERSION_FAILURE_PAUSE_MS);
        SendHallStatus(nullptr);
        return FALSE;
    }
    if (!m_bKeepWaitText)
        ShowWaitText("", FALSE);
    return TRUE;
}

int CGameApp::ExitInstance()
{
    // The connection's socket thread and the relay go before the log and the socket class.
    CloseConnection();
    StopCommThread();
    // Server messages relayed after the message loop ended are never handled: free their records.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE))
        FreeNetNotice(msg.wParam, msg.lParam);
    LogExit();
    UnregisterSocketWndClass();
    WSACleanup();
    return CWinApp::ExitInstance();
}

BOOL CGameApp::CreateMainFrame()
{
    SetRegistryKey(m_szTitle);
    RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 2 * GetSystemMetrics(SM_CYCAPTION)};
    auto* pFrame = new CGameFrameWnd;
    m_pMainFrame = pFrame;
    if (!pFrame->Create(m_szTitle, 0x23080000, 0, rect, nullptr))
        return FALSE;
    pFrame->Init(CreateGameFrame(), nullptr);
    const HWND hWnd = pFrame->GetSafeHwnd();
    // The thread's main window, as the shared helpers (the task-bar flash) know it.
    SetAppMainWindow(hWnd);
    ShowWindow(hWnd, SW_SHOW);
    SetForegroundWindow(hWnd);
    UpdateWindow(hWnd);
    SetSkinWindowIcon(hWnd, pFrame->GetRootObject(), "GameIcon");
    SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    AnnounceMainWindow(hWnd);
    return TRUE;
}

HWND CGameApp::GetMainWindowHandle() const
{
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr)
        return m_pMainWnd->m_hWnd;
    return m_pMainFrame != nullptr ? m_pMainFrame->GetSafeHwnd() : nullptr;
}

void CGameApp::AnnounceMainWindow(HWND hWnd)
{
    if (m_dwCommThreadId != 0)
        PostThreadMessageA(m_dwCommThreadId, WM_COMM_SET_TARGET, reinterpret_cast<WPARAM>(hWnd), 0);
    if (m_bOfflineTest || !IsWindow(GetHallWindow()))
        return;
    const HWND hHallWnd = GetMainWindowForHall();
    const WPARAM wWindow = reinterpret_cast<WPARAM>(hHallWnd ? hHallWnd : hWnd);
    if (m_bMatch)
        PostMessageA(GetHallWindow(), HALL_MSG_MATCH_FRAME_READY, wWindow, m_nUserID);
    else
        PostMessageA(GetHallWindow(), HALL_MSG_FRAME_READY, wWindow, m_nHallTableNO);
}

BOOL CGameApp::EnterGame()
{
    if (m_bOfflineTest)
        return TRUE;
    CGameConnection* pConnection = GetConnection();
    std::string strError;
    if (!pConnection || !pConnection->EnterGame(strError))
        return FailEntry(strError);
    ShowWaitText("", FALSE);
    if (m_pMainFrame)
        m_pMainFrame->StartDefaultStatisticsTimer();
    return TRUE;
}

BOOL CGameApp::EnterMatch()
{
    if (m_bOfflineTest)
        return TRUE;
    CGameConnection* pConnection = GetConnection();
    std::string strError;
    if (!pConnection || !pConnection->Login(strError))
        return FailEntry(strError);
    ShowWaitText("", FALSE);
    return TRUE;
}

BOOL CGameApp::FailEntry(const std::string& strError)
{
    ShowWaitText(strError.c_str(), TRUE);
    Sleep(ENTER_FAILURE_PAUSE_MS);
    if (m_pMainFrame)
        PostMessageA(m_pMainFrame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    return FALSE;
}

void CGameApp::CloseWithNotice(LPCSTR lpszText)
{
    ShowWaitText(lpszText, TRUE);
    Sleep(CLOSE_NOTICE_PAUSE_MS);
    ShowWaitText("", FALSE);
    if (m_pMainFrame)
        PostMessageA(m_pMainFrame->GetSafeHwnd(), WM_CLOSE, 0, 0);
}

void CGameApp::QuitTableAndClose()
{
    if (CGameConnection* pConnection = GetConnection())
        pConnection->SendRequest201120(m_nUserID, m_nChairNO);
    CloseConnection();
}

BOOL CGameApp::LeaveTable()
{
    std::string strError;
    // TRUE only when the server refuses the leave; every other outcome goes on leaving.
    CGameConnection* pConnection = GetConnection();
    if (pConnection && pConnection->LeaveGame(strError, m_nUserID, m_nChairNO)) {
        ShowMessageBox(strError.c_str(), nullptr, nullptr, 5, 0, nullptr);
        return FALSE;
    }
    // The hall knows the window by the handle it was announced with.
    SendHallStatus(GetMainWindowForHall());
    StopCommThread();
    return TRUE;
}

void CGameApp::OfferSafeBoxTransfer(LPCSTR lpszText, int nLimit)
{
    WindowObject* pFrame = GetGameFrame();
    GameObject* pInputBar = pFrame ? pFrame->FindObjectByName("InputBar") : nullptr;
    if (!pInputBar)
        return;
    const ObjectEvent answer{pInputBar->GetId(), EVENT_BAR_SILVER_TARGET, static_cast<EngineParam>(nLimit), 0};
    ShowMessageBox(lpszText, &answer, nullptr, SILVER_BOX_SECONDS, STYLE_TWO_ANSWERS, "pqf财神");
}

void CGameApp::OnSilverTooLow(const SilverLimitRecord& record, int)
{
    if (CanTransferSilver()) {
        char szText[256];
        std::snprintf(szText, sizeof szText,
                      "本房间最少需携带银子%d两\r\n您只携带了%d两\r\n仍少了%d两,是否从保险箱划银？", record.nLimit,
                      record.nSilver, record.nLimit - record.nSilver);
        OfferSafeBoxTransfer(szText, record.nLimit);
        return;
    }
    ShowInfoBox("对不起，您的银子不够啦！", SILVER_BOX_SECONDS, STYLE_ONE_ANSWER, "pqf没钱");
}

void CGameApp::OnSilverTooHigh(const SilverLimitRecord& record, int)
{
    if (CanTransferSilver()) {
        char szText[256];
        std::snprintf(szText, sizeof szText,
                      "本房间最多可携带银子%d两\r\n您携带了%d两\r\n仍超了%d两,是否将银子存入保险箱？", record.nLimit,
                      record.nSilver, record.nSilver - record.nLimit);
        OfferSafeBoxTransfer(szText, record.nLimit);
        return;
    }
    ShowInfoBox("客官，您的银子也太多了，快去存起来吧！", SILVER_BOX_SECONDS, STYLE_ONE_ANSWER, "pqf财神");
}

void CGameApp::AddWatcher(const PlayerRecord& record)
{
    for (PlayerRecord& slot : m_Watchers) {
        if (slot.nUserID != 0)
            continue;
        slot = record;
        ++m_TableBlock.nWatcherCount;
        if (auto* pScene = GetFrameScene())
            pScene->OnLookOnEnter(&slot);
        return;
    }
}

void CGameApp::OnAllowanceQueried(BOOL bSuccess, LPCSTR lpszText, int, int)
{
    if (bSuccess)
        return;
    char szLine[512];
    std::snprintf(szLine, sizeof szLine, " <z=lx系统通知> <c=255>%s\r\n",
                  lpszText && *lpszText ? EscapeMarkup(lpszText).c_str() : "获取低保活动配置失败!");
    AddChatText(szLine);
}

void CGameApp::OnAllowanceClaimed(BOOL bSuccess, LPCSTR lpszText, int, int, int nAmount)
{
    char szLine[512];
    if (bSuccess) {
        std::snprintf(szLine, sizeof szLine, "已赠送银子%d两到%s中!", nAmount, "游戏");
        ShowMessageBox(szLine, nullptr, nullptr, 10, 0x34, "pqf财神");
        return;
    }
    std::snprintf(szLine, sizeof szLine, " <z=lx系统通知> <c=255>%s\r\n",
                  lpszText && *lpszText ? EscapeMarkup(lpszText).c_str() : "领取银子失败!");
    AddChatText(szLine);
}
