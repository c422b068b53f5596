/*
 * Holds one window handle in an atomic, so threads can set and read it without a lock.
 */
#include "platform/win/MainWindow.h"

#include <atomic>

namespace {
std::atomic<HWND> g_mainWindow{0};
}

void SetAppMainWindow(HWND hWnd) { g_mainWindow.store(hWnd); }
HWND GetAppMainWindow() { return g_mainWindow.load(); }
