/*
 * Holds the application object and gives it a message loop, a nested wait cursor and stored
 * settings. The constructor publishes the object in g_pApp, where AfxGetApp and AfxGetMainWnd find
 * it. Each profile call asks SectionKey for a registry path; an empty path sends it to the ini
 * file instead. Call SetRegistryKey before the first profile call, because values already written
 * to the ini file are not looked up in the registry.
 */
#include "platform/afx/WinApp.h"

#include "platform/win/Thread.h"

#include <cstdio>
#include <vector>

#include "platform/display/Cursor.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"

namespace {

CWinApp* g_pApp = nullptr;

// The program file's name without folder and extension.
std::string ProgramTitle()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string title = path;
    const size_t slash = title.find_last_of("\\/");
    if (slash != std::string::npos)
        title.erase(0, slash + 1);
    // Only the last extension goes: "C:\dir\a.b.exe" gives "a.b". A name whose only dot comes
    // first is kept whole.
    const size_t dot = title.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        title.erase(dot);
    return title;
}

} // namespace

// m_strAppName is declared before m_strProfileName, so it is already set when the ini name is
// built from it. Swapping the declarations would break that.
CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_strAppName(lpszAppName ? lpszAppName : ProgramTitle()), m_strProfileName(m_strAppName + ".ini")
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // If another object was constructed later, g_pApp points to that one and must stay.
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop. The WM_QUIT code is
    // not passed on: the result is that of ExitInstance.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance() { return 0; }

void CWinApp::BeginWaitCursor()
{
    HCURSOR hBefore = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // Only the outermost begin saves the cursor. In a nested one, hBefore is normally the wait
    // cursor itself, and saving it would leave that cursor on after the last end.
    if (m_nWaitCursorCount++ == 0)
        m_hCursorBeforeWait = hBefore;
}

void CWinApp::EndWaitCursor()
{
    // An end without a begin is ignored, so the count cannot go below zero.
    if (m_nWaitCursorCount == 0)
        return;
    if (--m_nWaitCursorCount == 0)
        SetCursor(m_hCursorBeforeWait);
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    if (!lpszRegistryKey || !*lpszRegistryKey)
        return;
    m_strRegistryKey = lpszRegistryKey;
    // The name is now one level of the registry path, so the ".ini" ending is dropped.
    m_strProfileName = m_strAppName;
}

std::string CWinApp::SectionKey(LPCSTR lpszSection) const
{
    if (m_strRegistryKey.empty())
        return {};
    // With key "K", application "App" and section "S" the path is "Software\K\App\S".
    return "Software\\" + m_strRegistryKey + "\\" + m_strProfileName + "\\" + (lpszSection ? lpszSection : "");
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    const std::string key = SectionKey(lpszSection);
    if (key.empty())
        return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_strProfileName.c_str());
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return static_cast<UINT>(nDefault);
    DWORD dwType = 0;
    DWORD dwValue = 0;
    DWORD cbData = sizeof dwValue;
    const LSTATUS status =
        RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cbData);
    RegCloseKey(hKey);
    // Anything but a four-byte REG_DWORD counts as absent, so a number stored as text gives the
    // default.
    if (status != ERROR_SUCCESS || dwType != REG_DWORD || cbData != sizeof dwValue)
        return static_cast<UINT>(nDefault);
    // A negative number comes back as its unsigned form: -1 is read as 4294967295 and becomes -1
    // again when cast to int.
    return dwValue;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    const std::string key = SectionKey(lpszSection);
    if (key.empty()) {
        // The longest text, "-2147483648", takes 12 bytes with its terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", nValue);
        return WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_strProfileName.c_str());
    }
    HKEY hKey = nullptr;
    // Opens the key if it exists; otherwise creates it together with the missing levels above it.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &hKey,
                        nullptr) != ERROR_SUCCESS)
        return FALSE;
    const DWORD dwValue = static_cast<DWORD>(nValue);
    const LSTATUS status =
        RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
    RegCloseKey(hKey);
    return status == ERROR_SUCCESS;
}

std::string CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    const std::string fallback = lpszDefault ? lpszDefault : "";
    const std::string key = SectionKey(lpszSection);
    if (key.empty()) {
        // An ini value is cut at 4095 characters, the last byte being the terminator.
        std::vector<char> text(4096);
        GetPrivateProfileStringA(lpszSection, lpszEntry, fallback.c_str(), text.data(), static_cast<DWORD>(text.size()),
                                 m_strProfileName.c_str());
        return text.data();
    }
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return fallback;
    DWORD dwType = 0;
    DWORD cbData = 0;
    std::string value;
    // With no buffer, the call reports only the type and the size; the second call fetches the
    // bytes.
    LSTATUS status = RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, nullptr, &cbData);
    if (status == ERROR_SUCCESS && dwType == REG_SZ) {
        // The extra byte keeps the buffer from being empty when the stored size is 0.
        std::vector<BYTE> data(cbData + 1);
        status = RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, data.data(), &cbData);
        value.assign(reinterpret_cast<const char*>(data.data()), cbData);
        // The stored size normally counts the terminator: "abc" arrives as 4 bytes and is cut back
        // to 3. Data without a terminator is kept whole.
        value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
    }
    RegCloseKey(hKey);
    if (status != ERROR_SUCCESS || dwType != REG_SZ)
        return fallback;
    return value;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    const std::string key = SectionKey(lpszSection);
    if (key.empty())
        return WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_strProfileName.c_str());
    // The stores differ on a null value: the ini branch hands it on, while the registry branch
    // refuses it and leaves the old value.
    if (!lpszValue)
        return FALSE;
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &hKey,
                        nullptr) != ERROR_SUCCESS)
        return FALSE;
    const std::string value = lpszValue;
    // The size includes the terminator, as REG_SZ expects.
    const LSTATUS status = RegSetValueExA(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                          static_cast<DWORD>(value.size() + 1));
    RegCloseKey(hKey);
    return status == ERROR_SUCCESS;
}

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }
