#pragma once
// CVkBrGameView: the game's main view over the card table view. Here it is the set of
// handlers of the game's own messages and of the round's end that the routing calls.

#include "cardtable/cardgame/CardTableView.h"

class CVkBrGameView : public CCardTableView {
public:
    virtual void OnBuyThree(const BuyThreeNotice& notice);
    virtual void OnCallPass(const CallRecord& record);
    virtual void OnOpenPlay(const OpenPlayRecord& record);
    virtual void OnTributeNotice(const TributeNotice& notice);
    virtual void OnTribute(const TributeNotice& notice);
    virtual void OnVoicePhrase(const VoiceRecord& record);
    virtual void OnCheckCards(const CardCheckNotice& notice);
    virtual void ShowRoundSummary();
    // A table message; kind 8 is a chat line.
    virtual void ShowChatBubble(const PlayerStatusNotice& notice);
};
