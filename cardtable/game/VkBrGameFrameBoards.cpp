// The match and player detail boards of the game's frame scene. The framework has none of
// these boards yet; until it has, the game shows none and the scene takes the calls.

#include "cardtable/game/VkBrGameFrame.h"

void CVkBrGameFrame::OnMatchEntered() {}
void CVkBrGameFrame::ShowSignUpPrompt() {}
void CVkBrGameFrame::ShowWashout() {}
void CVkBrGameFrame::ShowMatchEnded() {}
void CVkBrGameFrame::ShowMatchLate() {}
void CVkBrGameFrame::ShowSystemCancel() {}
void CVkBrGameFrame::ShowSelfCancel() {}
void CVkBrGameFrame::ShowWaitSignUpCheck() {}
void CVkBrGameFrame::ShowSystemRejected() {}
void CVkBrGameFrame::ShowMatchStarted() {}
void CVkBrGameFrame::OnSignUpSucceeded() {}
void CVkBrGameFrame::OnGiveUpSucceeded() {}
void CVkBrGameFrame::ShowPlayerDetailOf(int, int, int) {}
void CVkBrGameFrame::HidePlayerDetail(int) {}
void CVkBrGameFrame::PlacePlayerDetailAt(int, int, int) {}
void CVkBrGameFrame::PlacePlayerDetailBySideBar(int, BOOL) {}
void CVkBrGameFrame::ShowMatchResult(const BYTE*, int) {}
void CVkBrGameFrame::OnMatchEnd(const BYTE*, int) {}
void CVkBrGameFrame::HideMatchResult() {}
void CVkBrGameFrame::ShowPlayerDetail(const BYTE*, int) {}
void CVkBrGameFrame::ShowPlayerDetailEx(const PlayerRecord&) {}
void CVkBrGameFrame::RefreshPlayerDetail() {}
void CVkBrGameFrame::ShowMatchWelcome() {}
void CVkBrGameFrame::ShowEliminationRound() {}
void CVkBrGameFrame::OnMatchBegin(const BYTE*, int) {}
void CVkBrGameFrame::ShowPromotionNotice(const BYTE*, int) {}
void CVkBrGameFrame::ShowPinnedPlayerDetail(const BYTE*, int) {}
void CVkBrGameFrame::OnMatchRanking(const BYTE*, int) {}
void CVkBrGameFrame::OnMatchResult(const BYTE*, int) {}
