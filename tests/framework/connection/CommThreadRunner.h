#pragma once
// A running communication thread that the test ends and frees itself.

#include <gtest/gtest.h>

#include "framework/app/GameApp.h"
#include "framework/connection/GameCommThread.h"
#include "platform/win/Clock.h"
#include "platform/win/Sync.h"

class CommThreadRunner {
public:
    explicit CommThreadRunner(CGameApp* pApp = nullptr)
    {
        m_thread = new CGameCommThread(pApp);
        m_thread->m_bAutoDelete = FALSE;
        EXPECT_TRUE(m_thread->CreateThread());
        const ULONGLONG deadline = GetTickCount64() + kBoundMs;
        // Until InitInstance made the dialog (and, with an application, offered it to the hall).
        while ((m_thread->GetWaitDialog() == nullptr || (pApp != nullptr && pApp->GetSignAnswerWindow() == nullptr)) &&
               GetTickCount64() < deadline)
            Sleep(1);
    }
    ~CommThreadRunner()
    {
        m_thread->PostThreadMessage(WM_COMM_QUIT, 0, 0);
        EXPECT_EQ(WaitForSingleObject(m_thread->m_hThread, kBoundMs), WAIT_OBJECT_0);
        delete m_thread;
    }
    CommThreadRunner(const CommThreadRunner&) = delete;
    CommThreadRunner& operator=(const CommThreadRunner&) = delete;

    CGameCommThread* operator->() { return m_thread; }

private:
    static constexpr DWORD kBoundMs = 20000;
    CGameCommThread* m_thread;
};
