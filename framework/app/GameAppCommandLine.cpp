#include "framework/app/GameApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/app/PathTitle.h"
#include "net/HallHelpers.h"
#include "net/Log.h"
#include "net/Support.h"
#include "platform/win/CommandLine.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"

namespace {

// Copies at most size - 1 bytes of a field and terminates it.
void CopyField(char* pszDest, size_t nSize, const char* pszField) { std::snprintf(pszDest, nSize, "%s", pszField); }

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
    std::string line = GetCommandLineA();
    // The hall quotes the whole field list; so does the relaunch.
    if (!line.empty() && line.front() == '"') {
        line.erase(0, 1);
        if (!line.empty())
            line.pop_back();
    }
    char* fields[HALL_FIELDS_MAX] = {};
    const int nFields = SplitString(line.data(), fields, HALL_FIELDS_MAX, nullptr);
    if (nFields < HALL_FIELDS_MIN) {
        if (MessageBoxA(nullptr, "该程序必须从游戏大厅中启动,是否启动游戏大厅？\r\n\r\n(zevad2.0)", nullptr,
                        MB_YESNO | MB_ICONINFORMATION) == IDYES)
            StartHall();
        return FALSE;
    }
    auto number = [&](int i, int& out) {
        if (i < nFields)
            out = std::atoi(fields[i]);
    };
    auto word = [&](int i, DWORD& out) {
        if (i < nFields)
            out = static_cast<DWORD>(std::atoi(fields[i]));
    };
    number(0, m_nHallGameID);
    CopyField(m_szServerHost, sizeof m_szServerHost, fields[1]);
    number(2, m_nHallRoomID);
    number(3, m_nHallWindow);
    number(4, m_nHallWord4);
    number(5, m_nUserID);
    number(6, m_nHallTableNO);
    number(7, m_nChairNO);
    number(8, m_bLookOn);
    number(9, m_bRelaunched);
    if (10 < nFields)
        CopyField(m_szTitle, sizeof m_szTitle, fields[10]);
    number(11, m_nServerPort);
    word(12, m_RoomInfo.dwOptions);
    word(13, m_RoomInfo.dwConfigs);
    word(14, m_RoomInfo.dwHallFlags);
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

void CGameApp::SetPlaceholderLogin(int nHallGameID, int nUserID, int nHallTableNO, LPCSTR lpszServerHost,
                                   LPCSTR lpszTitle)
{
    m_nHallGameID = nHallGameID;
    CopyField(m_szServerHost, sizeof m_szServerHost, lpszServerHost ? lpszServerHost : "");
    m_nHallRoomID = 0;
    m_nHallWindow = 0;
    m_nHallWord4 = 0;
    m_nUserID = nUserID;
    m_nHallTableNO = nHallTableNO;
    m_nChairNO = 0;
    m_bLookOn = FALSE;
    m_bRelaunched = FALSE;
    CopyField(m_szTitle, sizeof m_szTitle, lpszTitle ? lpszTitle : "");
    m_nServerPort = 0;
}

BOOL CGameApp::RelaunchSelf()
{
    m_bRelaunched = TRUE;
    m_bLookOn = FALSE;
    char argument[512];
    std::snprintf(argument, sizeof argument, "\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d|%d|%d|%d\"", m_nHallGameID,
                  m_szServerHost, m_nHallRoomID, m_nHallWindow, m_nHallWord4, m_nUserID, m_nHallTableNO, m_nChairNO, 0,
                  1, m_szTitle, m_nServerPort, static_cast<int>(m_RoomInfo.dwOptions),
                  static_cast<int>(m_RoomInfo.dwConfigs), static_cast<int>(m_RoomInfo.dwHallFlags));
    return StartProgram(ProgramPath().c_str(), {argument});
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
