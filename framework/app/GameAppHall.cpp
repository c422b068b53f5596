// The hall channel: status and text records, the room move, the sign request and
// the signed addresses and web pages built on it.

#include "framework/app/GameApp.h"

#include "framework/scene/GameFrameWnd.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/app/WebPageRecord.h"
#include "framework/web/UrlFilter.h"
#include "net/HallHelpers.h"
#include "net/KeyFile.h"
#include "net/Log.h"
#include "net/PacketCipher.h"
#include "net/PacketFlags.h"
#include "platform/afx/WinThread.h"
#include "platform/afx/Wnd.h"
#include "platform/display/Cursor.h"
#include "platform/display/DisplayWindows.h"
#include "platform/ipc/Ipc.h"
#include "platform/shell/Shell.h"
#include "platform/win/MessageBox.h"

namespace {

// The sign is the hall's text: escaped, so that it stays one query value.
std::string EscapeQueryValue(const std::string& s)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Sends a record to the hall window; 0 when it is gone, refuses or does not answer in time.
LRESULT SendToHall(HWND hHall, WPARAM wParam, uint32_t dwCode, void* pData, DWORD cbData)
{
    COPYDATASTRUCT cds{dwCode, cbData, pData};
    DWORD_PTR dwResult = 0;
    return SendMessageTimeoutA(hHall, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL,
                               HALL_SEND_TIMEOUT_MS, &dwResult);
}

UINT WebPageThread(LPVOID pParam)
{
    auto* pRecord = static_cast<WebPageRecord*>(pParam);
    HCURSOR hPrevious = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // The address may carry the user's sign: it goes to the opener inside a private page.
    ShellOpenWebAddressPrivately(pRecord->szUrl);
    HWND hMain = static_cast<HWND>(UlongToHandle(pRecord->dwMainWindow));
    delete pRecord;
    if (hMain != nullptr)
        PostMessageA(hMain, WM_WEB_PAGE_OPENED, 0, 0);
    SetCursor(hPrevious);
    return 0;
}

} // namespace

BOOL CGameApp::LoadHallKey()
{
    const std::string strPath = GetHallDir() + HALL_KEY_FILE;
    m_bHallKey = ReadKeyFile(strPath.c_str(), m_HallKey, sizeof m_HallKey);
    if (!m_bHallKey)
        MessageBoxA(nullptr, "缺少大厅密钥文件 hallkey.dat，无法与游戏大厅通讯。", nullptr, MB_OK | MB_ICONERROR);
    return m_bHallKey;
}

BOOL CGameApp::EncipherHallRecord(int nLen, const BYTE* pInput, BYTE* pOutput)
{
    if (!m_bHallKey || nLen <= 0 || nLen % 16 != 0)
        return FALSE;
    // The cipher adds a block of enciphered zeros to a whole number of blocks; ECB
    // leaves the first nLen bytes the record's own.
    std::vector<BYTE> out(static_cast<size_t>(nLen) + 16);
    uint32_t nOut = static_cast<uint32_t>(out.size());
    if (!CPacketCipher::Crypt(m_HallKey, 128, pInput, static_cast<uint32_t>(nLen), out.data(), &nOut,
                              PACKET_CIPHER_AES | PACKET_ENCODE))
        return FALSE;
    std::memcpy(pOutput, out.data(), static_cast<size_t>(nLen));
    return TRUE;
}

BOOL CGameApp::DecipherHallRecord(int nLen, BYTE* pOutput, const BYTE* pInput)
{
    if (!m_bHallKey || nLen <= 0 || nLen % 16 != 0)
        return FALSE;
    uint32_t nOut = static_cast<uint32_t>(nLen);
    return CPacketCipher::Crypt(m_HallKey, 128, pInput, static_cast<uint32_t>(nLen), pOutput, &nOut,
                                PACKET_CIPHER_AES | PACKET_DECODE);
}

BOOL CGameApp::IsFromHall(const COPYDATASTRUCT* pData)
{
    DWORD dwHall = 0;
    const DWORD dwSender = GetCopyDataSenderProcessId(pData);
    if (GetWindowThreadProcessId(GetHallWindow(), &dwHall) != 0 && dwHall != 0 && dwHall == dwSender)
        return TRUE;
    LogPrintf("hall record %u refused: sent by process %u, the hall is %u", static_cast<unsigned>(pData->dwData),
              static_cast<unsigned>(dwSender), static_cast<unsigned>(dwHall));
    return FALSE;
}

HWND CGameApp::GetMainWindowForHall()
{
    const HWND hWnd = GetMainWindowHandle();
    return hWnd ? ExposeWindow(hWnd) : nullptr;
}

void CGameApp::SendHallStatus(HWND hWnd)
{
    if (IsRestartOnExit() || IsOfflineTest())
        return;
    HallStatusRecord record{};
    record.dwWindow = HandleToUlong(hWnd);
    record.nUserID = GetUserID();
    record.nHallTableNO = GetHallTableNO();
    record.nChairNO = GetChairNO();
    record.dwVersionCheck1 = GetVersionCheck(0);
    record.bLookOn = IsLookOn();
    record.bLostInGame = IsLostInGame();
    record.nHallGameID = GetHallArg1();
    record.dwVersionCheck2 = GetVersionCheck(1);
    record.nRoomID = GetRoomID();
    const HWND hHall = GetHallWindow();
    if (IsWindow(hHall))
        SendToHall(hHall, reinterpret_cast<WPARAM>(hWnd), IsLostInGame() ? HALL_CODE_STATUS_LOST : HALL_CODE_STATUS,
                   &record, sizeof record);
}

BOOL CGameApp::SendHallRecord(LPCSTR lpszText, int nRequestCode)
{
    const HWND hHall = GetHallWindow();
    if (IsOfflineTest() || !IsWindow(hHall))
        return FALSE;
    const HWND hMain = GetMainWindowForHall();
    HallTextRecord record{};
    record.dwMainWindow = HandleToUlong(hMain);
    record.nUserID = GetUserID();
    record.nHallGameID = GetHallArg1();
    record.nHallRoomID = GetHallRoomID();
    record.nRequestCode = nRequestCode;
    if (lpszText != nullptr)
        std::strncpy(record.szText, lpszText, sizeof record.szText - 1);
    std::vector<BYTE> coded(sizeof record);
    if (!EncipherHallRecord(sizeof record, reinterpret_cast<const BYTE*>(&record), coded.data()))
        return FALSE;
    SendToHall(hHall, reinterpret_cast<WPARAM>(hMain), HALL_CODE_TEXT, coded.data(), sizeof record);
    return TRUE;
}

BOOL CGameApp::SendRoomMove(int nTargetRoomID)
{
    if (IsOfflineTest() || IsGameRunning())
        return FALSE;
    bool bListed = false;
    for (const RoomListEntry& entry : GetRoomList())
        bListed = bListed || entry.nRoomID == GetHallRoomID();
    if (!bListed)
        return FALSE;
    HallRoomMoveRecord record{};
    record.nRoomListMode = GetRoomListMode();
    record.nUserID = GetUserID();
    record.nHallGameID = GetHallArg1();
    record.nHallRoomID = GetHallRoomID();
    record.nHallTableNO = GetHallTableNO();
    record.nChairNO = GetChairNO();
    record.nTargetRoomID = nTargetRoomID;
    BYTE coded[sizeof record];
    if (!EncipherHallRecord(sizeof record, reinterpret_cast<const BYTE*>(&record), coded))
        return TRUE;
    const HWND hHall = GetHallWindow();
    // The hall restarts the client in the new room once it has the record.
    if (IsWindow(hHall) && SendToHall(hHall, 0, HALL_CODE_ROOM_MOVE, coded, sizeof coded) != 0 &&
        GetMainWindowHandle() != nullptr)
        PostMessageA(GetMainWindowHandle(), WM_CLOSE, 0, 0);
    return TRUE;
}

std::string CGameApp::GetHallSign()
{
    const HWND hHall = GetHallWindow();
    if (IsOfflineTest() || !IsWindow(hHall))
        return {};
    HCURSOR hPrevious = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    std::string strSign;
    // Listed before the message goes out, so that an answer at once finds it.
    if (const uint32_t dwCookie = m_SignRequests.Open(GetUserID()); dwCookie != 0) {
        if (PostMessageA(hHall, HALL_MSG_SIGN_REQUEST, reinterpret_cast<WPARAM>(m_hSignAnswerWnd.load()), dwCookie))
            strSign = m_SignRequests.Wait(dwCookie, HALL_SIGN_WAIT_MS);
        else
            m_SignRequests.Cancel(dwCookie);
    }
    SetCursor(hPrevious);
    return strSign;
}

BOOL CGameApp::OnHallSignAnswer(const COPYDATASTRUCT* pData)
{
    if (pData == nullptr || pData->dwData != HALL_CODE_SIGN_ANSWER || !IsFromHall(pData))
        return FALSE;
    // Whole blocks only; the answer's fields lie in the first 272 bytes.
    const size_t nLength = pData->cbData & ~size_t{15};
    if (nLength < sizeof(HallSignAnswer) || pData->lpData == nullptr)
        return FALSE;
    std::vector<BYTE> plain(nLength);
    if (!DecipherHallRecord(static_cast<int>(nLength), plain.data(), static_cast<const BYTE*>(pData->lpData)))
        return FALSE;
    return m_SignRequests.Answer(plain.data(), plain.size());
}

std::string CGameApp::MakeSignedUrl(LPCSTR lpszUrl, BOOL bWithSign)
{
    const std::string strUrl = lpszUrl != nullptr ? lpszUrl : "";
    // One rule for every caller: only an http address of a host the browser allows
    // carries the user's sign; any other is opened as it is.
    if (!bWithSign || !StartsWithNoCase(strUrl, "http://") || !IsUrlAllowed(strUrl.c_str(), GetAdvertDomainFilePath()))
        return strUrl;
    char szQuery[512];
    std::snprintf(szQuery, sizeof szQuery, "uid=%d&sign=%s", GetUserID(), EscapeQueryValue(GetHallSign()).c_str());
    return AppendQuery(strUrl, szQuery);
}

void CGameApp::OpenWebPage(LPCSTR lpszUrl, BOOL bWithSign)
{
    HCURSOR hPrevious = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    char szWait[64];
    std::snprintf(szWait, sizeof szWait, "正在打开%.32s...", lpszUrl != nullptr ? lpszUrl : "");
    ShowWaitTextFor(szWait, 15);
    auto* pRecord = new WebPageRecord{};
    pRecord->dwMainWindow = HandleToUlong(GetMainWindowHandle());
    std::snprintf(pRecord->szUrl, sizeof pRecord->szUrl, "%s", MakeSignedUrl(lpszUrl, bWithSign).c_str());
    if (AfxBeginThread(&WebPageThread, pRecord) == nullptr)
        delete pRecord;
    SetCursor(hPrevious);
}

BOOL CGameApp::PostToHallFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hFrame = FindWindowA(HALL_FRAME_CLASS, nullptr);
    return IsWindow(hFrame) ? PostMessageA(hFrame, message, wParam, lParam) : FALSE;
}
