#pragma once
// A web page opened by its worker thread: posted back to the main window as
// WM_APP+1560 (wParam the record), which frees it with delete.

#include <cstdint>

constexpr unsigned WM_WEB_PAGE_OPENED = 0x8000 + 1560;

struct WebPageRecord {
    uint32_t dwMainWindow;
    char szUrl[1024];
};
static_assert(sizeof(WebPageRecord) == 1028);
