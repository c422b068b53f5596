#pragma once
// The application's main window, as the application object knows it (the
// MFC main-window pointer): set by the application, read by shared helpers.

#include "platform/win/Types.h"

void SetAppMainWindow(HWND hWnd);
HWND GetAppMainWindow(); // 0 until one is set
