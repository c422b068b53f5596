#pragma once
// CVkBrGameView: the game's main view over the card table view. It makes the game's
// buttons, boards, card sprites and pictures, lays them out for the view rectangle, and
// plays the round's phases. Its members are grouped by phase below, each block under a
// banner naming the file that implements it.

#include <string>

#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/game/AutoPass.h"
#include "cardtable/game/CallTicker.h"
#include "cardtable/game/PhaseLines.h"
#include "cardtable/game/PlayerResultBox.h"
#include "cardtable/game/ReadyClock.h"
#include "cardtable/game/RulesPanel.h"
#include "cardtable/game/SettlementBox.h"

class CGameData;
class CGameSetBoard;
class CVkBrPlayerBoard;
class CanvasObject;
class CVkBrConnection;
class CVkBrTable;

constexpr int VKBR_EXTRA_CARDS = 4;
constexpr int VKBR_CHOICE_BUTTONS = 6;
constexpr int VKBR_SEAT_ICONS = 4;
constexpr int VKBR_HINT_CARDS = 64;

class CVkBrGameView : public CCardTableView {
    //---- The table's objects, made once, and their lookups (VkBrGameView.cpp) ----
public:
    CVkBrGameView();
    // The sort kind goes back into the application's GAMESET options.
    ~CVkBrGameView() override;
    void Create() override;
    void Startup() override;
    void CreatePlayerBoards(int nCount) override;
    void CreateCards() override;
    void CreateButtons() override;
    void CreateDecorations() override;
    // The game data's table state as the view shows it.
    TableInfo* GetTableInfo();
    int32_t* GetLastThrow() override;
    ChairTimes* GetChairInfo(int nChair) override;
    CVkBrPlayerBoard* GetVkBrBoard(int nSeat) const;
    Button* GetChoiceButton(int nIndex) const;
    Button* GetSeatIcon(int nSeat, int nIcon) const;
    CCardSprite* GetExtraCard(int nIndex) const;
    CGameSetBoard* GetSettingsBoard() const { return m_pSettingsBoard; }
    PictureObject* GetSlogan() const { return m_pSlogan; }
    PictureObject* GetGiveWayNotice() const { return m_pGiveWayNotice; }
    Button* GetVoiceButton() const { return m_pVoiceButton; }
    Button* GetRulesButton() const { return m_pRulesButton; }
    Button* GetGiveWayButton() const { return m_pGiveWayButton; }
    PictureObject* GetWaitingPicture() const { return m_pWaitingPicture; }

protected:
    CGameSetBoard* m_pSettingsBoard = nullptr;
    PictureObject* m_pSlogan = nullptr;
    // "让位", "Btn_找盟友", then the two pairs "Btn_明打"/"Btn_暗打".
    Button* m_pChoiceButtons[VKBR_CHOICE_BUTTONS] = {};
    GameObject* m_pPlayerResultBox = nullptr;
    Button* m_pVoiceButton = nullptr;
    PictureObject* m_pGiveWayNotice = nullptr;
    Button* m_pSeatIcons[VKBR_CHAIRS][VKBR_SEAT_ICONS] = {};
    PictureObject* m_pWaitingPicture = nullptr;
    Button* m_pGiveWayButton = nullptr;
    CCardSprite* m_pExtraCards[VKBR_EXTRA_CARDS] = {};
    Button* m_pRulesButton = nullptr;

    //---- Own operations, in slot order, each in its phase's file ----
public:
    // The same record as GetChairInfo.
    virtual ChairTimes* GetChairInfoEx(int nChair); // VkBrGameView.cpp
    virtual CGameData* GetGameData();               // VkBrGameView.cpp
    virtual void ShowRoundSummary();                // VkBrSettlement.cpp
    virtual void ShowResultBox();                   // VkBrSettlement.cpp
    // In replay mode, the replay file named on the command line goes into the recorder's panel.
    virtual void LoadCommandLineReplay(); // VkBrGameView.cpp

    //---- The game's messages, in slot order, each in its phase's file ----

    virtual void OnBuyThree(const BuyThreeNotice& notice);     // VkBrBuyThree.cpp
    virtual void OnCallPass(const CallRecord& record);         // VkBrCalling.cpp
    virtual void OnOpenPlay(const OpenPlayRecord& record);     // VkBrOpenPlay.cpp
    virtual void OnTributeNotice(const TributeNotice& notice); // VkBrTribute.cpp
    virtual void OnTribute(const TributeNotice& notice);       // VkBrTribute.cpp
    virtual void OnVoicePhrase(const VoiceRecord& record);     // VkBrVoice.cpp
    virtual void OnCheckCards(const CardCheckNotice& notice);  // VkBrCheckCards.cpp
    // A table message; kind 8 is a chat line.
    virtual void ShowChatBubble(const PlayerStatusNotice& notice); // VkBrVoice.cpp

    //---- Layout for the view rectangle (VkBrGameLayout.cpp) ----
public:
    void Layout() override;
    // The arguments are not read: the clock goes where the current step wants it.
    void PlaceTurnClock(int nLeft, int nTop, int nWidth, int nHeight);
    // More than 37 cards in the own hand.
    BOOL IsOwnHandLarge();
    void PlaceChoiceButtons();
    void PlaceCornerButtons(int nLeft, int nTop, int nWidth, int nHeight);
    void PlaceReplayPanel(int nLeft, int nTop, int nWidth, int nHeight);
    // The shown extra sprites and all table sprites take the current card size.
    void RedrawExtraCards();
    void ShowGiveWayNotice();
    void PlaceGiveWayNotice();
    // Its fade stopped, hidden and redrawn.
    void HideGiveWayNotice();

    //---- The game's control events, handed to their phases (VkBrGameEvents.cpp) ----
public:
    DWORD OnEvent(const ObjectEvent& event) override;
    void ApplySoundSetting() override;

protected:
    BOOL OnGameEvent(const ObjectEvent& event);
    BOOL OnPhaseEvent(const ObjectEvent& event);
    void DragBy(GameObject* pObject, const ObjectEvent& event);
    void SendOwnChairRequest(DWORD dwRequestId);
    void ToggleSettingsBoard();

    //---- Between games (VkBrSeatsBetweenGames.cpp) ----
public:
    void OnTableInfo() override;
    void OnPlayerLeft(const PlayerRecord& record) override;
    void OnRoundEnd() override;
    void ChangeTable() override;
    void OnStartClicked() override;
    void ClearTable() override;

    //---- The deal (VkBrDeal.cpp) ----
public:
    void ShowGameHeader() override;
    void ResetCards() override;
    void ResetThrowState();
    void StartDealing() override;
    void DealNextCard() override;
    void DealAllAtOnce();
    void RestoreTable() override;
    BOOL IsDealing() const { return m_bDealing; }
    BOOL IsGameStarted() const { return m_bGameStarted; }

protected:
    // Every sprite back to its first state, at its array index as position.
    void ResetAllSprites();
    void DealOneCard();
    void ReleaseOwnCard(CCardSprite* pCard);
    BOOL m_bDealing = FALSE;
    int32_t m_nDealIndex = 0;
    int32_t m_nDealChair = -1;
    BOOL m_bGameStarted = FALSE;
    DWORD m_dwDealSound = 0;

    //---- Buying three (VkBrBuyThree.cpp) ----
public:
    void SendBuyThreeDone();
    void SendBuyThree();

protected:
    void ShowBuyThreeLines(const BuyThreeNotice& notice);

    //---- Tributes (VkBrTribute.cpp) ----
protected:
    // The tributes of either kind.
    void ShowTributeMoves(const TributeNotice& notice, TributeKind kind);
    void OnTributeShown(DWORD dwRequestId);

    //---- Calling (VkBrCalling.cpp) ----
public:
    void MarkCallableCards();
    void SendFindAlly();
    void SendYield(int nArg);
    void OnCallTick();
    void UpdateFindAllyButton(const int32_t* pList, int nSize, int nCount);

protected:
    // The call prompt's buttons, its give-way notice and the clock hidden.
    void HideCallButtons();
    // The find-ally and yield buttons for the chair asked to call, when it is the own one.
    void ShowCallPrompt(int nChair);
    // A yield's cards into the next caller's hand, then the call phase of that chair.
    void FlyYieldedCards(const CallRecord& record);
    // The cards that called the ally, in front of the landlord, then the open-or-dark prompt.
    void ShowCalledCards(const CallRecord& record);
    void ClearCallMarks();
    // Sends a call record of the own chair and ends the call prompt: notice and clock hidden.
    void SendCallRecord(const CallRecord& record);
    void BeginCallPhase(const CallRecord* pRecord);
    uint64_t m_autoYieldAction = 0;
    uint64_t m_hideNoticeAction = 0;
    CCallTicker m_CallTicker{this};
    DWORD m_dwCallSound = 0;

    //---- Open or dark play, roles and guess marks (VkBrOpenPlay.cpp) ----
public:
    void AskOpenPlay();
    void UpdateRoleIcons();
    void PlaceGuessMarks();
    const int32_t* GetSeenRoles() const { return m_nSeenRoles; }

protected:
    // The called card in front of the chair that chose open play.
    void ShowOpenPlayCard(int nChair);
    void SendOpenPlay(int nChoice);
    void ToggleGuessChoices(int nSeat);
    void ChooseGuess(int nSeat, DWORD dwEventId);
    void ResetGuessMarks();
    BOOL m_bOpenPlay = FALSE;
    // The roles as this player sees them.
    int32_t m_nSeenRoles[VKBR_CHAIRS] = {};

    //---- The own turn (VkBrOwnTurn.cpp) ----
public:
    void CheckOwnTurn() override;
    void LayoutTurnButtons();
    void HidePlayButtons() override;
    void OfferTurnAgain() override;
    void ShowActionButtons(BOOL bShow) override;
    BOOL IsPartnerChair(int nChair) override;

protected:
    static BOOL IsSameSide(int nRole1, int nRole2);
    // The running application's game connection, or null.
    static CVkBrConnection* GetVkBrConnection();
    // The own chair plays now and the user is not watching.
    BOOL IsOwnTurn();
    // Shows, enables and places the play buttons for the own turn; with bThrowThrees a lead
    // of a hand of "3"s only goes out at once.
    void OfferPlayButtons(BOOL bThrowThrees);

    //---- The throw (VkBrThrows.cpp) ----
public:
    void BeginThrowPhase();
    void UpdateThrowButton() override;
    // Fills the list with -1, then the own selected ids in sprite order; their count.
    int CollectSelectedCards(int32_t* pList, int nSize);
    void CheckSelectedThrow(const int32_t* pList, int nSize, int nCount);
    BOOL SelectAllThrees();
    [[nodiscard]] int ThrowSelectedCards(const int32_t* pIds, int nCount) override;
    void OnCardsThrown(const CardsThrow& record) override;
    void PlayThrowSound(const CardsThrow& record);
    void MarkThrownCards(const CardsThrow& record);
    void ShowHandAlert(int nChair);

protected:
    void WarnTrusteeThrows(const CardsThrow& record);
    void RevealAlly(CCardSprite* pCard);
    BOOL m_bCalledCardThrown = FALSE;
    DWORD m_dwBeginSound = 0;
    DWORD m_dwThrowSound = 0;
    DWORD m_dwPlaceSound = 0;
    DWORD m_dwLaoPaoSound = 0;

    //---- The pass (VkBrPasses.cpp) ----
public:
    void OnPassClicked() override;
    BOOL IsLastThrowFromOpponent();
    void OnPlayerPassed(const CardsPass& record) override;
    void PlayYieldSound();
    void PlayPassSound(int nUnused);
    void ShowPassMark(int nChair, int nKind, int nUnused) override;
    // The throw state's yield marks and tips off the chair's board (-1: every board).
    void ClearBoardMarks(int nChair);
    void ScheduleAutoPass(int nChair);
    uint64_t GetAutoPassAction() const { return m_AutoPass.GetAction(); }

protected:
    void GiveWay();
    BOOL IsTableUnbeatable();
    CAutoPass m_AutoPass{this};

    //---- The hint, the automatic turn and trustee mode (VkBrAutoTurn.cpp) ----
public:
    void OnHintClicked() override;
    void SelectBeatingHint() override;
    BOOL MatchUniteInCards(const int32_t* pCards, int nLength, int32_t* pResult, int nResultLength, CardUnite unite,
                           CardUnite* pResultUnite, DWORD dwFlags);
    void PlayAutomaticTurn() override;
    void OnAutoThrowTick() override;
    DWORD OnButtonEvent(const ObjectEvent& event) override;
    void OnAutoPlayClicked() override;
    void OnAutoPlayStarted(int nChair) override;
    void OnAutoPlayEnded(int nChair) override;
    void SetAutoPlay(BOOL bOn) override;
    int GetAutomaticTurns() const { return m_nAutomaticTurns; }

protected:
    void ClearHint();
    BOOL FindBeatingHint(int32_t* pFound);
    void SelectHint(const int32_t* pIds);
    int32_t m_nLastHintCards[VKBR_HINT_CARDS];
    int32_t m_nAutomaticTurns = 0;

    //---- The turn clock (VkBrClock.cpp) ----
public:
    void StartClockTimer() override;
    void OnClockTick() override;
    void SetTurnChair(int nChair, int nSeconds) override;
    // The clock beside a deciding chair; a chair outside the table puts it off the view.
    void MoveClockToChair(int nChair, int nSeconds);
    // The turn clock's centre beside a deciding chair.
    POINT GetClockPosition(int nChair);

protected:
    void LightTurnBoard(int nChair);

    //---- A running game shown again (VkBrRestore.cpp) ----
public:
    void ShowTableAgain() override;
    void RestoreCards();
    void RestoreBoards();
    void RestoreClock();
    void RestoreButtons();

    //---- The cards under the mouse and the hands (VkBrCardHandling.cpp) ----
public:
    DWORD OnCardEvent(const ObjectEvent& event) override;
    void SmartSelectSameRank(int nCardID, int nPosition);
    CCardSprite* FindHandCard(int nChair, int nCardID) override;
    CCardSprite* FindCardSprite(int nCardID) override;
    void SetHandCards(int nChair, const int32_t* pIds, int nCount) override;
    void ArrangeChairCards(int nChair) override;

protected:
    DWORD OnCardPressed(CCardSprite* pCard);

    //---- The own hand's groups, counts and sorting (VkBrHandGroups.cpp) ----
public:
    // The card layer's order, then the rank badges.
    void SortOwnHand(int nMode) override;
    void OnDragSelect() override;
    void SelectSmallestGroup() override;
    // Selects the own cards of that order value (23: the called card); how many.
    int SelectCardsOfOrder(int nOrder);
    // Numbers a chair's hand and shows its count.
    void UpdateHandCount(int nChair);
    void PlaceCardCount(int nChair, int nCount) override;
    void SetCardSizeProperties(int nWidth, int nHeight) override;
    void SortBySize() override;
    void SortByCount() override;

protected:
    void ResortHand(int nKind);

    //---- Card moves shared by the phases (VkBrCardMoves.cpp) ----
public:
    // Every card on the table back into its hand; the own hand unselected and redrawn.
    void ReturnCardsToHand();
    static double GetFlightTime(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double dSpeed);

protected:
    // The card takes the id face up on the table as card k of n, then glides to the hand
    // of nToChair at the speed; it lands there with event 80000179.
    void GlideCard(CCardSprite* pCard, int nCardID, int nToChair, int k, int n, double speed);
    ChairNames GetChairNames();
    void AddChatLines(const std::vector<std::string>& lines);

    //---- The hand check (VkBrCheckCards.cpp) ----
public:
    void RequestCardCheck();

    //---- Settlement and the ready clock after it (VkBrSettlement.cpp) ----
public:
    void OnReadyTick();
    int GetReadySeconds() const { return m_ReadyClock.GetSeconds(); }
    CanvasObject* GetReadyClock() const { return m_ReadyClock.GetCanvas(); }
    TableInfo* GetShownTable() override;
    void ShowPlayerResultBox();
    void HidePlayerResultBox();
    void CloseResultBox() override;
    const CSettlementBox& GetSettlementBox() const { return m_SettlementBox; }
    const CPlayerResultBox& GetPlayerResult() const { return m_PlayerResult; }

protected:
    void WriteSummaryLine(int nChair, int nScore);
    // A box of the round's end in the middle of the view.
    void CentreAndShow(GameObject* pBox);
    // With a ranking address from the server, the advert bar's page refreshes its ranking.
    void RefreshRanking();
    // The names, own chair and room kind the result boxes show.
    SettlementFacts GetSettlementFacts();
    void HideResultBoxes();
    void StartReadyClock(DWORD dwDelay);
    CSettlementBox m_SettlementBox{this};
    CPlayerResultBox m_PlayerResult{this};
    CReadyClock m_ReadyClock{this};

    //---- Voice phrases, chat bubbles and see-cards answers (VkBrVoice.cpp) ----
public:
    void CreateVoiceBox();
    // The sound of the phrase in the speaker's voice (a man's without a record).
    static std::string GetVoiceSound(const PlayerRecord* pSpeaker, int nPhrase);
    // The answer line for everybody; a refused watcher's view of the hand turns face down.
    void OnSeeCardsReply(const SeeCardsAnswer& answer) override;
    GameObject* GetVoiceBox() const { return m_pVoiceBox; }

protected:
    void SendVoicePhrase(int nPhrase);
    void ToggleVoiceBox();
    BOOL m_bVoiceLock = FALSE;
    GameObject* m_pVoiceBox = nullptr;

    //---- The waiting picture and the rules pages (VkBrWaitingTexts.cpp) ----
public:
    void ShowWaitingText();
    void HideWaitingText();
    void CentreWaitingText();
    void OpenRulesBoard();
    void CentreRulesPanel();
    void OnRulesBoardEvent(const ObjectEvent& event);
    const CRulesPanel& GetRulesPanel() const { return m_RulesPanel; }

protected:
    CRulesPanel m_RulesPanel{this};

    //---- Services the phases share (VkBrFlowHelpers.cpp) ----
public:
    // The board's highlight word and its name plate drawn again.
    void RefreshBoard(int nChair, int nHighlight);
    void HideAllAlerts();

protected:
    CVkBrTable* GetRules();
    static BOOL IsValidChair(int nChair);
    void AddChat(const std::string& text);
    void ShowInfoBoxOfRoom();
    // The same sound once more from its start.
    void RestartSound(const char* pszName, DWORD* pChannel);
};
