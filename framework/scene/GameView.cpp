#include "framework/scene/GameView.h"

void CGameView::ViewHook1() {}
void CGameView::ViewHook2() {}
void CGameView::ViewHook3() {}
void CGameView::ViewHook4() {}

void CGameView::StopIdleKickTimer()
{
    if (m_idleKickAction) {
        StopAction(m_idleKickAction);
        m_idleKickAction = 0;
    }
}

void CGameView::OnViewNotice(const void*) {}
void CGameView::OnCharacterChanged(const void*) {}
void CGameView::OnLotteryState(const void*) {}
void CGameView::OnLotteryCount(const void*) {}
void CGameView::OnLotteryResult(const void*) {}
void CGameView::OnLotteryBroadcast(const void*) {}
void CGameView::OnServerNotice(const void*) {}
void CGameView::OnTaskAwardFailed(const void*) {}
