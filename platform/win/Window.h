#pragma once
// Window classes, window handles and procedures, posting and sending messages.
//
// A window belongs to the thread that created it; its procedure runs only on that
// thread. Handles fit in 32 bits and are never reused within the process.
// Windows here have no pixels: top-level ones are put on screen by the display
// layer (WindowHooks.h tells it about creation and destruction).

#include "platform/win/Messages.h"
#include "platform/win/Thread.h"

typedef LRESULT(CALLBACK* WNDPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra; // bytes for Set/GetWindowLongPtrA at offsets >= 0
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName; // compared without regard to ASCII case
};
typedef WNDCLASSA WNDCLASS;

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA CREATESTRUCT;
typedef CREATESTRUCTA* LPCREATESTRUCTA;

// WM_GETMINMAXINFO's record (lParam): the window may change the maximised size and position.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
static_assert(sizeof(MINMAXINFO) == 40);

// Class styles (kept, not acted on).
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u
#define CS_OWNDC 0x0020u

// Window styles.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_APPWINDOW 0x00040000u
#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// Parent value for a message-only window (never on screen).
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<intptr_t>(-3)))

// Registers a class for the process. Returns a non-zero atom, or 0 when the
// name is taken or the record is incomplete.
ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
// Fails while windows of the class exist.
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSA* lpWndClass);

// Creates a window owned by the calling thread and sends it WM_NCCREATE and
// WM_CREATE (lParam = the CREATESTRUCTA); a FALSE / -1 answer destroys it and
// returns NULL. A window is top-level when it is not WS_CHILD and its parent is
// not HWND_MESSAGE.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindowA(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w, int h, HWND parent, HMENU menu,
                          HINSTANCE inst, LPVOID param)
{
    return CreateWindowExA(0, cls, name, style, x, y, w, h, parent, menu, inst, param);
}

// WM_NCCREATE answers TRUE, WM_CLOSE destroys the window, everything else answers 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Only from the owning thread: destroys child windows first, sends WM_DESTROY and
// WM_NCDESTROY, kills the window's timers and fd watches; the handle is then dead.
// Messages still queued for it are dropped when they come up.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
HWND GetParent(HWND hWnd);

// Posts to the window's owning thread (hWnd NULL: a thread message to the calling
// thread). FALSE when the window is gone or the queue is full: the caller then
// still owns whatever the parameters point to.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Same thread: a direct call of the window procedure. Another thread: queued as a
// sent message, handled before that thread's posted messages, and waited for;
// while waiting, the sender handles messages sent to it, so two threads that send
// to each other do not deadlock. 0 when the window is gone or its thread ends first.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

#define SMTO_NORMAL 0x0000u
#define SMTO_BLOCK 0x0001u // do not handle messages sent to the caller while waiting
#define SMTO_ABORTIFHUNG 0x0002u
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008u

// As SendMessageA with a time-out on the tick clock. Returns non-zero and stores
// the result when the message was handled in time; 0 on time-out (a message the
// receiver has not started is withdrawn, one it is handling runs on: what lParam
// points to must then outlive it) or when the window is gone.
LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                            PDWORD_PTR lpdwResult);

// Returns the owning thread's id (0 for a dead handle); the process id goes to
// *lpdwProcessId when it is not NULL.
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define GWL_WNDPROC GWLP_WNDPROC
#define GWL_USERDATA GWLP_USERDATA

// Window fields by index, or the class's extra bytes at an offset >= 0 (the value
// must fit inside cbWndExtra). Returns the previous value; 0 on a bad index/handle.
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
LONG GetWindowLongA(HWND hWnd, int nIndex);

// The child of hDlg (a window of the same thread) whose id is nIDDlgItem, or NULL.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);

// The window's class name (as registered); 0 for a dead handle.
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
// The first window of this process whose class and title (each when not NULL)
// equal the given ones without regard to case; then, for a class name and no
// title, a window that another process offers (platform/ipc). NULL when none.
HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);

// The window's title, kept as GBK bytes (no WM_SETTEXT/WM_GETTEXT round trip); a window on
// screen shows the new title.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);

inline LRESULT DefWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
inline BOOL PostMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessageA(h, m, w, l); }
inline LRESULT SendMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessageA(h, m, w, l); }
inline LRESULT SendMessageTimeout(HWND h, UINT m, WPARAM w, LPARAM l, UINT flags, UINT timeout, PDWORD_PTR result)
{
    return SendMessageTimeoutA(h, m, w, l, flags, timeout, result);
}
inline HWND FindWindow(LPCSTR cls, LPCSTR name) { return FindWindowA(cls, name); }
inline ATOM RegisterClass(const WNDCLASSA* c) { return RegisterClassA(c); }
inline HWND CreateWindowEx(DWORD ex, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w, int h, HWND parent,
                           HMENU menu, HINSTANCE inst, LPVOID param)
{
    return CreateWindowExA(ex, cls, name, style, x, y, w, h, parent, menu, inst, param);
}
inline LONG_PTR SetWindowLongPtr(HWND h, int i, LONG_PTR v) { return SetWindowLongPtrA(h, i, v); }
inline LONG_PTR GetWindowLongPtr(HWND h, int i) { return GetWindowLongPtrA(h, i); }
