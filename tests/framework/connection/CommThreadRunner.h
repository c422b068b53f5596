#pragma once
// A running communication thread that the test ends and frees itself.

#include <gtest/gtest.h>

#include "framework/app/GameApp.h"
#include "framework/connection/GameCommThread.h"
#include "platform/win/Clock.h"
#include "platform/win/Sync.h"
#include "tests/support/BoundedWait.h"

class CommThreadRunner {
public:
    explicit CommThreadRunner(CGameApp* pApp = nullptr)
    {
        m_thread = new CGameCommThread(pApp);
        m_thread->m_bAutoDelete = FALSE;
        EXPECT_TRUE(m_thread->CreateThread());
        EXPECT_EQ(qrwtest::WaitFor(pApp != nullptr ? "the wait dialog, offered to the hall" : "the wait dialog",
                                   [&] {
                                       return m_thread->GetWaitDialog() != nullptr &&
                                              (pApp == nullptr || pApp->GetSignAnswerWindow() != nullptr);
                                   },
                                   {.ms = static_cast<int>(kBoundMs)}),
                  "");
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
