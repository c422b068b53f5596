// The game view's handlers of the game's messages and of the round's flow that later
// steps of the table fill; until then they do nothing.

#include "cardtable/game/VkBrGameView.h"

void CVkBrGameView::ShowRoundSummary() {}
void CVkBrGameView::ShowResultBox() {}

void CVkBrGameView::OnBuyThree(const BuyThreeNotice&) {}
void CVkBrGameView::OnCallPass(const CallRecord&) {}
void CVkBrGameView::OnOpenPlay(const OpenPlayRecord&) {}
void CVkBrGameView::OnTributeNotice(const TributeNotice&) {}
void CVkBrGameView::OnTribute(const TributeNotice&) {}
void CVkBrGameView::OnVoicePhrase(const VoiceRecord&) {}
void CVkBrGameView::OnCheckCards(const CardCheckNotice&) {}
void CVkBrGameView::ShowChatBubble(const PlayerStatusNotice&) {}

POINT CVkBrGameView::GetClockPosition(int) { return {-1000, -1000}; }

void CVkBrGameView::LayoutTurnButtons() {}
void CVkBrGameView::CentreWaitingText() {}
void CVkBrGameView::PlaceGuessMarks() {}
void CVkBrGameView::CentreRulesPanel() {}
