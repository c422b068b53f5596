#pragma once
// CWinApp: the one application object of the process. What the framework uses of it: the
// application name, the main window pointer, the start and end hooks and the profile
// calls, which go to the registry store under HKEY_CURRENT_USER\Software\<key>\<name>
// once SetRegistryKey was called, else to "<name>.ini" in the program folder.

#include <string>

#include "platform/win/Types.h"

class CWnd;

class CWinApp {
public:
    // A null name takes the program file's name without its extension.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // TRUE here; FALSE from an override ends the program without a main window.
    virtual BOOL InitInstance();
    // The UI thread's message loop until WM_QUIT; then ExitInstance, whose result it returns.
    virtual int Run();
    // The exit code; 0 here.
    virtual int ExitInstance();

    // From now on the profile calls use the registry under Software\<lpszRegistryKey>\<app
    // name>. A null or empty key keeps the ini file.
    void SetRegistryKey(LPCSTR lpszRegistryKey);

    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    std::string GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    // The wait cursor while at least one begin is not yet ended; the last end brings the
    // cursor of before back. Calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();

    const std::string& GetAppName() const { return m_strAppName; }
    const std::string& GetRegistryKey() const { return m_strRegistryKey; }
    // The ini file name, or the application name under the registry key.
    const std::string& GetProfileName() const { return m_strProfileName; }

    // The main window; not owned here.
    CWnd* m_pMainWnd = nullptr;

private:
    // The registry key path of a section, or empty when the profile is an ini file.
    std::string SectionKey(LPCSTR lpszSection) const;

    int m_nWaitCursorCount = 0;
    HCURSOR m_hCursorBeforeWait = nullptr;
    std::string m_strAppName;
    std::string m_strRegistryKey;
    std::string m_strProfileName;
};

// The application object, or null before it is constructed and after it is destroyed.
CWinApp* AfxGetApp();
// The application's main window pointer, or null.
CWnd* AfxGetMainWnd();
