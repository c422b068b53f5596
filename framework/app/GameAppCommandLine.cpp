#include "framework/app/GameApp.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/app/PathTitle.h"
#include "framework/protocol/TextField.h"
#include "net/HallHelpers.h"
#include "net/Log.h"
#include "net/Support.h"
#include "platform/win/CommandLine.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"

namespace {

std::string ProgramPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

} // namespace

BOOL CGameApp::ParseHallCommandLine()
{
    if (m_bOfflineTest)
        return TRUE;
    HallCommandLine hall = GetHallCommandLine();
    if (ReadHallCommandLine(GetCommandLineA(), hall) < HALL_FIELDS_MIN) {
        if (MessageBoxA(nullptr, "该程序必须从游戏大厅中启动,是否启动游戏大厅？\r\n\r\n(zevad2.0)", nullptr,
                        MB_YESNO | MB_ICONINFORMATION) == IDYES)
            StartHall();
        return FALSE;
    }
    m_nHallGameID = hall.nHallGameID;
    SetFieldText(m_szServerHost, hall.strServerHost);
    m_nHallRoomID = hall.nHallRoomID;
    m_nHallWindow = hall.nHallWindow;
    m_nHallWord4 = hall.nHallWord4;
    m_nUserID = hall.nUserID;
    m_nHallTableNO = hall.nHallTableNO;
    m_nChairNO = hall.nChairNO;
    m_bLookOn = hall.bLookOn;
    m_bRelaunched = hall.bRelaunched;
    SetFieldText(m_szTitle, hall.strTitle);
    m_nServerPort = hall.nServerPort;
    m_RoomInfo.dwOptions = hall.dwOptions;
    m_RoomInfo.dwConfigs = hall.dwConfigs;
    m_RoomInfo.dwHallFlags = hall.dwHallFlags;
    if (m_nServerPort == 0)
        m_nServerPort = m_nGameID;
    if (m_nHallTableNO < -1 || m_nHallTableNO > HALL_TABLE_NO_MAX || m_nChairNO < -1 ||
        m_nChairNO >= PLAYER_CHAIR_MAX) {
        LogPrintf("hall command line refused: table %d, chair %d (table -1 to %d, chair -1 to %d)", m_nHallTableNO,
                  m_nChairNO, HALL_TABLE_NO_MAX, PLAYER_CHAIR_MAX - 1);
        m_nHallTableNO = m_nChairNO = -1; // as before any line was read
        return FALSE;
    }
    return TRUE;
}

HallCommandLine CGameApp::GetHallCommandLine() const
{
    HallCommandLine hall;
    hall.nHallGameID = m_nHallGameID;
    hall.strServerHost = m_szServerHost;
    hall.nHallRoomID = m_nHallRoomID;
    hall.nHallWindow = m_nHallWindow;
    hall.nHallWord4 = m_nHallWord4;
    hall.nUserID = m_nUserID;
    hall.nHallTableNO = m_nHallTableNO;
    hall.nChairNO = m_nChairNO;
    hall.bLookOn = m_bLookOn;
    hall.bRelaunched = m_bRelaunched;
    hall.strTitle = m_szTitle;
    hall.nServerPort = m_nServerPort;
    hall.dwOptions = m_RoomInfo.dwOptions;
    hall.dwConfigs = m_RoomInfo.dwConfigs;
    hall.dwHallFlags = m_RoomInfo.dwHallFlags;
    return hall;
}

void CGameApp::SetPlaceholderLogin(int nHallGameID, int nUserID, int nHallTableNO, LPCSTR lpszServerHost,
                                   LPCSTR lpszTitle)
{
    m_nHallGameID = nHallGameID;
    SetFieldText(m_szServerHost, lpszServerHost);
    m_nHallRoomID = 0;
    m_nHallWindow = 0;
    m_nHallWord4 = 0;
    m_nUserID = nUserID;
    m_nHallTableNO = nHallTableNO;
    m_nChairNO = 0;
    m_bLookOn = FALSE;
    m_bRelaunched = FALSE;
    SetFieldText(m_szTitle, lpszTitle);
    m_nServerPort = 0;
}

BOOL CGameApp::RelaunchSelf()
{
    m_bRelaunched = TRUE;
    m_bLookOn = FALSE;
    return StartProgram(ProgramPath().c_str(), {BuildHallCommandLine(GetHallCommandLine()).c_str()});
}

void CGameApp::StartHall() { StartProgram(GetHallExePath().c_str(), {}); }

BOOL CGameApp::RunSelf(LPCSTR lpszArgument)
{
    m_bRelaunched = TRUE;
    m_bLookOn = FALSE;
    return StartProgram(ProgramPath().c_str(), {lpszArgument ? lpszArgument : ""});
}

HWND CGameApp::GetHallWindow() const { return static_cast<HWND>(UlongToHandle(static_cast<ULONG>(m_nHallWindow))); }

std::string CGameApp::GetTitleForPaths() const
{
    return IsPlainPathComponent(m_szTitle) ? std::string(m_szTitle) : m_strGameCodeName;
}
