#pragma once
// The process's window classes and windows.

#include <memory>
#include <string>
#include <vector>

#include "platform/win/Window.h"

namespace winimpl {

class ThreadState;

struct WindowClass {
    WNDCLASSA info; // lpszClassName and lpszMenuName point into the strings below
    std::string name;
    std::string menuName;
    ATOM atom;
    int windows = 0; // live windows of the class
};

struct WindowRecord {
    HWND hwnd;
    std::shared_ptr<ThreadState> owner;
    std::shared_ptr<WindowClass> cls;
    // The fields below are guarded by the registry's mutex.
    WNDPROC proc;
    DWORD style;
    DWORD exStyle;
    HWND parent;
    HINSTANCE instance;
    LONG_PTR id;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::string title;
    bool destroying = false;
};

bool IsLiveWindow(HWND hwnd);
std::shared_ptr<WindowRecord> FindWindowRecord(HWND hwnd);
// Calls the window's procedure when the window lives and belongs to the calling
// thread; 0 otherwise.
LRESULT CallOwnWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The windows of a thread that ends: they die without messages (the observer hears).
void ForgetThreadWindows(DWORD threadId);

} // namespace winimpl
