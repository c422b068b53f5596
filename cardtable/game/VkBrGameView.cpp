#include "cardtable/game/VkBrGameView.h"

void CVkBrGameView::OnBuyThree(const BuyThreeNotice&) {}

void CVkBrGameView::OnCallPass(const CallRecord&) {}

void CVkBrGameView::OnOpenPlay(const OpenPlayRecord&) {}

void CVkBrGameView::OnTributeNotice(const TributeNotice&) {}

void CVkBrGameView::OnTribute(const TributeNotice&) {}

void CVkBrGameView::OnVoicePhrase(const VoiceRecord&) {}

void CVkBrGameView::OnCheckCards(const CardCheckNotice&) {}

void CVkBrGameView::ShowRoundSummary() {}

void CVkBrGameView::ShowChatBubble(const PlayerStatusNotice&) {}
