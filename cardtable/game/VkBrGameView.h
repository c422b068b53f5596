#pragma once
// CVkBrGameView: the game's main view over the card table view. It makes the game's
// buttons, boards, card sprites and pictures, lays them out for the view rectangle, and
// handles the game's own messages and the round's end.

#include <string>

#include "cardtable/cardgame/CardTableView.h"

class CGameData;
class CGameSetBoard;
class CVkBrPlayerBoard;
class CanvasObject;

constexpr int VKBR_EXTRA_CARDS = 4;
constexpr int VKBR_CHOICE_BUTTONS = 6;
constexpr int VKBR_SEAT_ICONS = 4;
constexpr int VKBR_HINT_CARDS = 64;

class CVkBrGameView : public CCardTableView {
public:
    CVkBrGameView();
    // The sort kind goes back into the application's GAMESET options.
    ~CVkBrGameView() override;

    //---- Replaced operations ----

    void Create() override;
    void Layout() override;
    void Startup() override;
    int32_t* GetLastThrow() override;
    ChairTimes* GetChairInfo(int nChair) override;
    void CreatePlayerBoards(int nCount) override;
    void CreateCards() override;
    void CreateButtons() override;
    void CreateDecorations() override;
    void OnDragSelect() override;
    void SelectSmallestGroup() override;
    void PlaceCardCount(int nChair, int nCount) override;
    void SetCardSizeProperties(int nWidth, int nHeight) override;
    // The card layer's order, then the rank badges.
    void SortOwnHand(int nMode) override;

    //---- Own operations, in slot order ----

    // The same record as GetChairInfo.
    virtual ChairTimes* GetChairInfoEx(int nChair);
    virtual CGameData* GetGameData();
    virtual void ShowRoundSummary();
    virtual void ShowResultBox();

    //---- The game's messages ----

    virtual void OnBuyThree(const BuyThreeNotice& notice);
    virtual void OnCallPass(const CallRecord& record);
    virtual void OnOpenPlay(const OpenPlayRecord& record);
    virtual void OnTributeNotice(const TributeNotice& notice);
    virtual void OnTribute(const TributeNotice& notice);
    virtual void OnVoicePhrase(const VoiceRecord& record);
    virtual void OnCheckCards(const CardCheckNotice& notice);
    // A table message; kind 8 is a chat line.
    virtual void ShowChatBubble(const PlayerStatusNotice& notice);

    //---- Layout and table state ----

    // The game data's table state as the view shows it.
    TableInfo* GetTableInfo();
    // More than 37 cards in the own hand.
    BOOL IsOwnHandLarge();
    // The arguments are not read: the clock goes where the current step wants it.
    void PlaceTurnClock(int nLeft, int nTop, int nWidth, int nHeight);
    void PlaceChoiceButtons();
    void PlaceCornerButtons(int nLeft, int nTop, int nWidth, int nHeight);
    // The shown extra sprites and all table sprites take the current card size.
    void RedrawExtraCards();
    // The turn clock's centre beside a deciding chair.
    POINT GetClockPosition(int nChair);
    void ShowGiveWayNotice();
    void PlaceGiveWayNotice();
    void LayoutTurnButtons();
    void CentreWaitingText();
    void PlaceGuessMarks();
    void CentreRulesPanel();
    // Numbers a chair's hand and shows its count.
    void UpdateHandCount(int nChair);
    // Selects the own cards of that order value (23: the called card); how many.
    int SelectCardsOfOrder(int nOrder);

    CVkBrPlayerBoard* GetVkBrBoard(int nSeat) const;
    CGameSetBoard* GetSettingsBoard() const { return m_pSettingsBoard; }
    PictureObject* GetSlogan() const { return m_pSlogan; }
    PictureObject* GetGiveWayNotice() const { return m_pGiveWayNotice; }
    Button* GetChoiceButton(int nIndex) const;
    Button* GetVoiceButton() const { return m_pVoiceButton; }
    Button* GetRulesButton() const { return m_pRulesButton; }
    Button* GetGiveWayButton() const { return m_pGiveWayButton; }
    PictureObject* GetWaitingPicture() const { return m_pWaitingPicture; }
    Button* GetSeatIcon(int nSeat, int nIcon) const;
    CCardSprite* GetExtraCard(int nIndex) const;

protected:
    CGameSetBoard* m_pSettingsBoard = nullptr;
    int32_t m_nDealStartChair = 0;
    int32_t m_nDealStep = 0;
    int32_t m_nDealNextCard = -1;
    std::string m_strText;
    PictureObject* m_pSlogan = nullptr;
    CanvasObject* m_pReadyClock = nullptr;
    // "让位", "Btn_找盟友", then the two pairs "Btn_明打"/"Btn_暗打".
    Button* m_pChoiceButtons[VKBR_CHOICE_BUTTONS] = {};
    GameObject* m_pPlayerResultBox = nullptr;
    Button* m_pVoiceButton = nullptr;
    int32_t m_nLastHintCards[VKBR_HINT_CARDS];
    PictureObject* m_pGiveWayNotice = nullptr;
    Button* m_pSeatIcons[VKBR_CHAIRS][VKBR_SEAT_ICONS] = {};
    PictureObject* m_pWaitingPicture = nullptr;
    Button* m_pGiveWayButton = nullptr;
    CCardSprite* m_pExtraCards[VKBR_EXTRA_CARDS] = {};
    Button* m_pRulesButton = nullptr;
    int32_t m_nRulesPage = 1;
};
