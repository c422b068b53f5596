#pragma once
// The wait cursor for as long as the object lives; nothing without an application.

#include "framework/connection/ConnectionHost.h"

class WaitCursorScope {
public:
    explicit WaitCursorScope(CConnectionHost* pHost) : m_pHost(pHost)
    {
        if (m_pHost)
            m_pHost->BeginWaitCursor();
    }
    ~WaitCursorScope()
    {
        if (m_pHost)
            m_pHost->EndWaitCursor();
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    CConnectionHost* m_pHost;
};
