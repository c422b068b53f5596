#pragma once
// CNotifySink: what the layers below the notification sink hand it, so that they need not
// know its handlers: the frame window each notification of the game server (under the
// engine's lock, then NoteDispatched), a panel's call button the caller's own call line.
// CGameNotify implements it; the application gives it (GetNotify). Its slots are the sink's
// first three, in order.

#include "framework/protocol/RequestBodies.h"
#include "platform/win/Messages.h"
#include "platform/win/Types.h"

// The text of a notification 210530, a heap copy as wParam, posted to the main window; its
// window procedure hands it to CNotifySink::ShowServerMessage.
constexpr UINT WM_SERVER_MESSAGE = WM_APP + 1462;

class CNotifySink {
public:
    CNotifySink() = default;
    virtual ~CNotifySink() = default;
    CNotifySink(const CNotifySink&) = delete;
    CNotifySink& operator=(const CNotifySink&) = delete;

    //---- Slots, in order ----

    virtual void DispatchNotify(DWORD dwNotifyId, const BYTE* pBody, int nLen) = 0;
    virtual void OnCallPlayer(const BYTE* pBody, int nLen) = 0;
    virtual void NoteDispatched(DWORD dwNotifyId, const BYTE* pBody, int nLen) = 0;

    // The notification dispatched last (id, 0, length, tick).
    virtual const LastNotifyRecord& GetLastNotify() const = 0;
    // Shows the posted text of WM_SERVER_MESSAGE over the window and frees it.
    static void ShowServerMessage(HWND hOwner, WPARAM wParam);
};
