#pragma once
// How the display layer learns of windows: it installs one observer, called on
// the window's owning thread right after WM_CREATE succeeded and right before
// WM_DESTROY is sent, and on the calling thread after a title changed. Windows that are children or message-only are
// reported too (the observer decides what it shows).

#include "platform/win/Window.h"

class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void OnWindowCreated(HWND hWnd, const CREATESTRUCTA& create) = 0;
    virtual void OnWindowDestroyed(HWND hWnd) = 0;
    virtual void OnWindowTextChanged(HWND hWnd, LPCSTR lpszText) = 0;
};

// Installs the observer (NULL removes it); returns the previous one. Not owned.
WindowObserver* SetWindowObserver(WindowObserver* observer);
