#pragma once
// What the URL commands ask of the application: opening pages outside the game,
// signing addresses, and the two hall messages.

#include <string>

#include "platform/win/Types.h"

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void OpenWebPage(LPCSTR lpszUrl, BOOL bWithSign) = 0;
    virtual std::string MakeSignedUrl(LPCSTR lpszUrl, BOOL bWithSign) = 0;
    virtual BOOL PostToHallFrame(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual int GetUserID() const = 0;
    virtual BOOL IsOfflineTest() const = 0;
};
