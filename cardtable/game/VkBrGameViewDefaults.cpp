// The game view's handlers of the game's messages and of the round's flow that later
// steps of the table fill; until then they do nothing.

#include "cardtable/game/VkBrGameView.h"

void CVkBrGameView::OnBuyThree(const BuyThreeNotice&) {}
void CVkBrGameView::OnCallPass(const CallRecord&) {}
void CVkBrGameView::OnOpenPlay(const OpenPlayRecord&) {}
void CVkBrGameView::OnVoicePhrase(const VoiceRecord&) {}
void CVkBrGameView::ShowChatBubble(const PlayerStatusNotice&) {}

void CVkBrGameView::PlaceGuessMarks() {}
