/*
 * Connects CWnd objects to window handles and routes messages to them. A process-wide map leads
 * from handle to object; AfxWndProc looks the object up and calls its WindowProc, which falls back
 * on the replaced procedure or on DefWindowProcA. CreateEx announces its object in t_creating, so
 * that the window's first message can bind it; a window whose class has another procedure is taken
 * over with SubclassWindow afterwards. WM_NCDESTROY undoes the link.
 */
#include "platform/afx/Wnd.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/afx/WinThread.h"

namespace {

struct WndMap {
    // Guards both the window map and the class names.
    std::mutex mutex;
    std::map<HWND, CWnd*> windows;
    std::set<std::string> classes;
};

// Never destroyed: windows may die while the process exits.
WndMap& TheMap()
{
    static WndMap* map = new WndMap;
    return *map;
}

// The object whose window CreateEx is creating on this thread.
thread_local CWnd* t_creating = nullptr;

} // namespace

CWnd::~CWnd()
{
    // A window can be destroyed only by the thread that made it. Derived parts are already gone
    // here, so messages sent during the destruction reach CWnd's own virtual methods.
    if (m_hWnd != nullptr && GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId())
        ::DestroyWindow(m_hWnd);
    // Still set if the window belongs to another thread. Removing the entry sends its later
    // messages to DefWindowProcA instead of this dead object.
    if (m_hWnd != nullptr) {
        std::lock_guard lock(TheMap().mutex);
        TheMap().windows.erase(m_hWnd);
    }
}

void CWnd::Bind(HWND hWnd)
{
    m_hWnd = hWnd;
    std::lock_guard lock(TheMap().mutex);
    TheMap().windows[hWnd] = this;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    std::lock_guard lock(TheMap().mutex);
    auto it = TheMap().windows.find(hWnd);
    return it == TheMap().windows.end() ? nullptr : it->second;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd != nullptr)
        return FALSE;
    // Creations nest: a handler that runs inside CreateWindowExA may create another window.
    // Restoring the previous value keeps the outer call's test of t_creating correct.
    CWnd* previous = t_creating;
    t_creating = this;
    HWND hWnd = CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                                reinterpret_cast<HMENU>(nIDorHMenu), nullptr, lpParam);
    // AfxWndProc clears t_creating when it binds the object, so finding this object still there
    // means that the class uses another procedure.
    const bool bound = t_creating != this;
    t_creating = previous;
    if (hWnd == nullptr) {
        m_hWnd = nullptr;
        return FALSE;
    }
    // A class of its own procedure: this object takes the window over from now on.
    return bound || SubclassWindow(hWnd);
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // One object has at most one window, and one window at most one object.
    if (m_hWnd != nullptr || !IsWindow(hWnd) || FromHandlePermanent(hWnd) != nullptr)
        return FALSE;
    // Bound first, so that AfxWndProc finds the object from the first message it receives.
    Bind(hWnd);
    m_pfnSuper =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd != nullptr ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetDlgCtrlID() const { return static_cast<int>(GetWindowLongPtrA(m_hWnd, GWLP_ID)); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProc(message, wParam, lParam); }

// Repeats the current message with its original parameters, so it has a meaning only inside a
// handler.
LRESULT CWnd::Default() { return DefWindowProc(m_msgCur.message, m_msgCur.wParam, m_msgCur.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed control keeps its own behaviour for whatever the object does not handle.
    if (m_pfnSuper != nullptr)
        return m_pfnSuper(m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd == nullptr && t_creating != nullptr) {
        wnd = t_creating;
        // Cleared before WindowProc runs, so a window created by the handler is not taken for this
        // one.
        t_creating = nullptr;
        wnd->Bind(hWnd);
    }
    if (wnd == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // Handlers re-enter: if a WM_SIZE handler sets the window text, WM_SETTEXT passes through here
    // before it returns, and a later Default must still see WM_SIZE. The restore writes to the
    // object, so a handler must not delete it; that belongs in PostNcDestroy, the last use of wnd
    // here.
    const MSG saved = wnd->m_msgCur;
    wnd->m_msgCur = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    wnd->m_msgCur = saved;
    if (message == WM_NCDESTROY) {
        {
            // The inner block releases the mutex before PostNcDestroy, which may create or look up
            // windows and would otherwise block on it.
            std::lock_guard lock(TheMap().mutex);
            TheMap().windows.erase(hWnd);
        }
        wnd->m_hWnd = nullptr;
        wnd->m_pfnSuper = nullptr;
        // The main window of a user-interface thread ends its loop.
        if (CWinThread* thread = AfxGetThread(); thread != nullptr && thread->m_pMainWnd == wnd) {
            thread->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        wnd->PostNcDestroy();
    }
    return result;
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    char name[96];
    // Equal arguments give the same name and share one class: style 0 with null handles is
    // "Afx:0:0:0:0".
    std::snprintf(name, sizeof name, "Afx:%x:%lx:%lx:%lx", nClassStyle, reinterpret_cast<unsigned long>(hCursor),
                  reinterpret_cast<unsigned long>(hbrBackground), reinterpret_cast<unsigned long>(hIcon));
    WndMap& map = TheMap();
    std::lock_guard lock(map.mutex);
    auto [it, added] = map.classes.insert(name);
    if (added) {
        WNDCLASSA wc{};
        wc.style = nClassStyle;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        // Set elements do not move, and a registered name is never erased, so the returned pointer
        // stays valid for the process.
        wc.lpszClassName = it->c_str();
        if (RegisterClassA(&wc) == 0) {
            // Forgetting the name lets a later call try the registration again.
            map.classes.erase(it);
            return nullptr;
        }
    }
    return it->c_str();
}
