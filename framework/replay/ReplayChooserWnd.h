#pragma once
// The message-only window of a replay panel that takes the file chooser's answer on the UI
// thread and hands it to the panel.

#include <string>

#include "platform/afx/Wnd.h"

class CReplayPanel;

constexpr UINT WM_REPLAY_FILE_CHOSEN = WM_APP + 1470;

class CReplayChooserWnd : public CWnd {
public:
    explicit CReplayChooserWnd(CReplayPanel* pPanel) : m_pPanel(pPanel) {}
    ~CReplayChooserWnd() override;

    // The window, made on first use; FALSE when it cannot be made.
    BOOL Open();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Answers still queued when the window goes would be dropped with it: their paths are freed.
    void FreeQueuedAnswers();

    CReplayPanel* m_pPanel;
};
