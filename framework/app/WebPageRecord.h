#pragma once
// A web page for its worker thread, which frees it once the page is opened and then tells the
// main window with WM_APP+1560 (the record never travels back: a message posted while the
// window goes would be lost with it).

#include <cstdint>

constexpr unsigned WM_WEB_PAGE_OPENED = 0x8000 + 1560;

struct WebPageRecord {
    uint32_t dwMainWindow;
    char szUrl[1024];
};
static_assert(sizeof(WebPageRecord) == 1028);
