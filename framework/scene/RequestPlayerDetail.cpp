#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "framework/app/GameApp.h"
#include "framework/protocol/HallRecords.h"
#include "framework/scene/GameFrame.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Window.h"

void CGameFrame::RequestPlayerDetail(int nUserID, BOOL bHideFirst)
{
    auto* pApp = CGameApp::Current();
    if (!pApp)
        return;
    if (pApp->IsOfflineTest()) {
        const PlayerRecord* pRecord = pApp->FindUser(nUserID);
        if (!pRecord)
            return;
        InputState state{};
        GetInputState(&state);
        ShowPlayerDetailNear(*pRecord, state.x, state.y);
        return;
    }
    if (bHideFirst && m_pPlayerDetailBoard) {
        m_pPlayerDetailBoard->Hide();
        m_pPlayerDetailBoard->Refresh();
    }
    const HWND hHall = pApp->GetHallWindow();
    if (hHall)
        PostMessageA(hHall, HALL_MSG_PLAYER_DETAIL, reinterpret_cast<WPARAM>(pApp->GetMainWindowForHall()),
                     static_cast<LPARAM>(nUserID));
}
