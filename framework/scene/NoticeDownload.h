#pragma once
// The game's notice file, fetched on a worker thread of its own and handed to a window.

#include <string>

#include "platform/win/Window.h"

// One download. The thread owns it until it posts it to the window (the window then frees
// it); when the post fails, the window being gone, the thread frees it itself.
struct NoticeJob {
    HWND hWnd = nullptr;
    std::string strUrl;
    // Set by the thread: the file came whole, within the cap, beginning with the marker.
    bool bDone = false;
    // The file as it came (its markup kept).
    std::string strText;
};

// The largest notice file taken.
constexpr size_t NOTICE_FILE_MAX = 64 * 1024;

// A host name or address with an optional port: letters, digits, '.', '-' and one ':'
// followed by digits; nothing that could change what is fetched.
bool IsPlainNoticeHost(const std::string& strHost);

// Fetches http://host/path on a new thread and posts nMessage with the job (wParam) to the
// window when it ends, whatever the outcome. FALSE (nothing posted) when the host is not
// plain or no thread started.
bool StartNoticeDownload(HWND hWnd, UINT nMessage, const std::string& strHost, const std::string& strPath);
