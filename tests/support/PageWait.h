#pragma once
// Runs the calling thread's messages until a page view has no page under way; false when
// ms pass first.

#include "platform/win/Clock.h"
#include "platform/win/Messages.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"

template <class View> bool WaitForPage(const View& view, DWORD ms = 30000)
{
    const ULONGLONG deadline = GetTickCount64() + ms;
    MSG msg;
    while (view.GetBusy() && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 200, QS_ALLINPUT);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return !view.GetBusy();
}
