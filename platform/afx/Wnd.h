#pragma once
// CWnd: a window handle and its object. A virtual window procedure takes the
// place of message maps: a subclass overrides WindowProc, handles what it
// wants and passes the rest to the base (which ends in Default).

#include "platform/win/Timer.h"
#include "platform/win/Window.h"

class CWnd {
public:
    CWnd() = default;
    // A window still alive is destroyed with its object (on the owning thread).
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creates the window on the calling thread with this object as its procedure;
    // the object sees WM_NCCREATE and WM_CREATE when the class was registered by
    // AfxRegisterWndClass, else it takes over the window right after creation.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    // Takes over a live window of another procedure (a dialog's control): its
    // messages come to WindowProc, and DefWindowProc passes them to the old one.
    BOOL SubclassWindow(HWND hWnd);

    // The object of a window made by CreateEx, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    void SetWindowText(LPCSTR lpszString);
    int GetDlgCtrlID() const;

    HWND m_hWnd = nullptr;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled, passed on to the default procedure.
    LRESULT Default();
    // The window class's own procedure for windows taken over, else DefWindowProcA.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // After the last message (WM_NCDESTROY); m_hWnd is already NULL. An object
    // that deletes itself with its window overrides this.
    virtual void PostNcDestroy() {}

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    void Bind(HWND hWnd);

    WNDPROC m_pfnSuper = nullptr;
    MSG m_msgCur{};
};

// The procedure of every class registered by AfxRegisterWndClass.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A process-wide class with AfxWndProc for these values; the same name for the same values.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);
