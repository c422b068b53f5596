#pragma once
// Windows of other processes. Handles at or above kFirstRemoteHandle are never
// given to local windows: the window calls pass them to the one installed
// service (platform/ipc), which also hears of every local window that dies so
// that it can withdraw the names under which it offered them.

#include "platform/win/Window.h"

constexpr uint32_t kFirstRemoteHandle = 0x80000000u;

class RemoteWindowService {
public:
    virtual ~RemoteWindowService() = default;
    virtual BOOL IsWindow(HWND hWnd) = 0;
    // Only the four words travel; FALSE when the window is not reachable.
    virtual BOOL Post(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) = 0;
    // Only WM_COPYDATA travels (its bytes are copied); other messages answer FALSE.
    virtual BOOL Send(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT uTimeout, LRESULT* result) = 0;
    virtual DWORD ThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) = 0;
    virtual HWND FindClass(LPCSTR lpClassName) = 0;
    virtual void OnLocalWindowDestroyed(HWND hWnd) = 0;
};

inline bool IsRemoteHandle(HWND hWnd)
{
    return reinterpret_cast<uintptr_t>(hWnd) >= kFirstRemoteHandle && reinterpret_cast<uintptr_t>(hWnd) <= 0xFFFFFFFFu;
}

// Installs the service (NULL removes it); returns the previous one. Not owned.
RemoteWindowService* SetRemoteWindowService(RemoteWindowService* service);
