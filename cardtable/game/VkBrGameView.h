#pragma once
// CVkBrGameView: the game's main view over the card table view. It makes the game's
// buttons, boards, card sprites and pictures, lays them out for the view rectangle, and
// handles the game's own messages and the round's end.

#include <string>

#include "cardtable/cardgame/CardTableView.h"
#include "cardtable/game/PhaseLines.h"
#include "cardtable/game/PlayerResultBox.h"
#include "cardtable/game/RulesPanel.h"
#include "cardtable/game/SettlementBox.h"

class CGameData;
class CGameSetBoard;
class CVkBrPlayerBoard;
class CanvasObject;
class CVkBrTable;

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
    // In replay mode, the replay file named on the command line goes into the recorder's panel.
    virtual void LoadCommandLineReplay();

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
    void PlaceReplayPanel(int nLeft, int nTop, int nWidth, int nHeight);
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

    //---- The game's flow, turns and throws ----
public:
    DWORD OnEvent(const ObjectEvent& event) override;
    DWORD OnCardEvent(const ObjectEvent& event) override;
    DWORD OnButtonEvent(const ObjectEvent& event) override;
    void ClearTable() override;
    void ShowTableAgain() override;
    void OnStartClicked() override;
    void OnPassClicked() override;
    void OnHintClicked() override;
    void SelectBeatingHint() override;
    void OnClockTick() override;
    void OnAutoPlayClicked() override;
    void SetAutoPlay(BOOL bOn) override;
    void ApplySoundSetting() override;
    void SortByCount() override;
    void SortBySize() override;
    void ShowGameHeader() override;
    void OnCardsThrown(const CardsThrow& record) override;
    void OnPlayerPassed(const CardsPass& record) override;
    void OnAutoPlayStarted(int nChair) override;
    void OnAutoPlayEnded(int nChair) override;
    void ResetCards() override;
    void StartDealing() override;
    void DealNextCard() override;
    void RestoreTable() override;
    void CloseResultBox() override;
    void ShowPassMark(int nChair, int nKind, int nUnused) override;
    void ArrangeChairCards(int nChair) override;
    void StartClockTimer() override;
    void ShowActionButtons(BOOL bShow) override;
    void CheckOwnTurn() override;
    void HidePlayButtons() override;
    void PlayAutomaticTurn() override;
    void OnAutoThrowTick() override;
    void UpdateThrowButton() override;
    void SetHandCards(int nChair, const int32_t* pIds, int nCount) override;
    int ThrowSelectedCards(const int32_t* pIds, int nCount) override;
    CCardSprite* FindCardSprite(int nCardID) override;
    CCardSprite* FindHandCard(int nChair, int nCardID) override;
    BOOL IsPartnerChair(int nChair) override;
    void SetTurnChair(int nChair, int nSeconds) override;

    void DealAllAtOnce();
    void SendBuyThree();
    void BeginThrowPhase();
    void ResetThrowState();
    // The throw state's yield marks and tips off the chair's board (-1: every board).
    void ClearBoardMarks(int nChair);
    // Fills the list with -1, then the own selected ids in sprite order; their count.
    int CollectSelectedCards(int32_t* pList, int nSize);
    void CheckSelectedThrow(const int32_t* pList, int nSize, int nCount);
    void UpdateFindAllyButton(const int32_t* pList, int nSize, int nCount);
    void SmartSelectSameRank(int nCardID, int nPosition);
    BOOL SelectAllThrees();
    BOOL MatchUniteInCards(const int32_t* pCards, int nLength, int32_t* pResult, int nResultLength, CardUnite unite,
                           CardUnite* pResultUnite, DWORD dwFlags);
    void PlayThrowSound(const CardsThrow& record);
    void PlayYieldSound();
    void PlayPassSound(int nUnused);
    void MarkThrownCards(const CardsThrow& record);
    void ScheduleAutoPass(int nChair);
    void ShowHandAlert(int nChair);
    static double GetFlightTime(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double dSpeed);
    // The clock beside a deciding chair; a chair outside the table puts it off the view.
    void MoveClockToChair(int nChair, int nSeconds);
    void OnReadyTick();
    void DrawReadyClock();
    void RestoreCards();
    void RestoreBoards();
    void RestoreClock();
    void RestoreButtons();
    void HideAllAlerts();
    // The board's highlight word and its name plate drawn again.
    void RefreshBoard(int nChair, int nHighlight);

    // The steps of the other phases and the boxes of the round's end.
    void StartCallTicker();
    void StopCallTicker();
    void OnCallTick();
    void SendYield(int nArg);
    void SendFindAlly();
    void MarkCallableCards();
    void AskOpenPlay();
    void UpdateRoleIcons();
    BOOL IsLastThrowFromOpponent();
    void SendBuyThreeDone();
    void RequestCardCheck();
    void ShowWaitingText();
    void HideWaitingText();
    void ShowPlayerResultBox();
    void HidePlayerResultBox();
    void CreateVoiceBox();
    void OpenRulesBoard();
    void OnRulesBoardEvent(const ObjectEvent& event);

    BOOL IsDealing() const { return m_bDealing; }
    BOOL IsGameStarted() const { return m_bGameStarted; }
    int GetAutomaticTurns() const { return m_nAutomaticTurns; }
    int GetReadySeconds() const { return m_nReadySeconds; }
    uint64_t GetAutoPassAction() const { return m_autoPassAction; }
    CanvasObject* GetReadyClock() const { return m_pReadyClock; }

protected:
    static BOOL IsValidChair(int nChair);
    static BOOL IsSameSide(int nRole1, int nRole2);
    CVkBrTable* GetRules();
    BOOL OnGameEvent(const ObjectEvent& event);
    BOOL OnPhaseEvent(const ObjectEvent& event);
    DWORD OnCardPressed(CCardSprite* pCard);
    void AddChat(const std::string& text);
    void WarnTrusteeThrows(const CardsThrow& record);
    void WriteSummaryLine(int nChair, int nScore);
    void StartReadyClock(DWORD dwDelay);
    // A box of the round's end in the middle of the view.
    void CentreAndShow(GameObject* pBox);
    // With a ranking address from the server, the advert bar's page refreshes its ranking.
    void RefreshRanking();
    // Every sprite back to its first state, at its array index as position.
    void ResetAllSprites();
    // Sends a call record of the own chair and ends the call prompt: notice and clock hidden.
    void SendCallRecord(const CallRecord& record);
    void HideReadyClock();
    void HideResultBoxes();
    void ShowInfoBoxOfRoom();
    void DealOneCard();
    void ReleaseOwnCard(CCardSprite* pCard);
    void LightTurnBoard(int nChair);
    void RevealAlly(CCardSprite* pCard);
    BOOL IsTableUnbeatable();
    void StopAutoPass();
    void ClearHint();
    BOOL FindBeatingHint(int32_t* pFound);
    void SelectHint(const int32_t* pIds);
    void ToggleSettingsBoard();
    void ResortHand(int nKind);
    void DragBy(GameObject* pObject, const ObjectEvent& event);
    void SendOwnChairRequest(DWORD dwRequestId);
    void SendOpenPlay(int nChoice);
    void SendVoicePhrase(int nPhrase);
    void ToggleVoiceBox();
    void OnTributeShown(DWORD dwRequestId);
    void BeginCallPhase(const CallRecord* pRecord);
    void GiveWay();
    void ToggleGuessChoices(int nSeat);
    void ChooseGuess(int nSeat, DWORD dwEventId);
    void ResetGuessMarks();
    // The same sound once more from its start.
    void RestartSound(const char* pszName, DWORD* pChannel);

    BOOL m_bDealing = FALSE;
    int32_t m_nDealIndex = 0;
    int32_t m_nDealChair = -1;
    BOOL m_bCalledCardThrown = FALSE;
    BOOL m_bOpenPlay = FALSE;
    BOOL m_bGameStarted = FALSE;
    int32_t m_nAutomaticTurns = 0;
    // Call-ticker calls since the clock's last tick (the ticker restarts a stalled clock).
    int32_t m_nMissedTicks = 0;
    BOOL m_bVoiceLock = FALSE;
    uint64_t m_autoPassAction = 0;
    int32_t m_nReadySeconds = 0;
    NumberText* m_pReadyDigits = nullptr;
    GameObject* m_pVoiceBox = nullptr;
    DWORD m_dwDealSound = 0;
    DWORD m_dwBeginSound = 0;
    DWORD m_dwThrowSound = 0;
    DWORD m_dwPlaceSound = 0;
    DWORD m_dwLaoPaoSound = 0;

    //---- Seats between games, result boxes, waiting text and rules pages ----
public:
    void OnTableInfo() override;
    void OnPlayerLeft(const PlayerRecord& record) override;
    void OnRoundEnd() override;
    void ChangeTable() override;
    TableInfo* GetShownTable() override;

    //---- The game's phases ----

    // Every card on the table back into its hand; the own hand unselected and redrawn.
    void ReturnCardsToHand();

    const CSettlementBox& GetSettlementBox() const { return m_SettlementBox; }
    const CPlayerResultBox& GetPlayerResult() const { return m_PlayerResult; }
    const int32_t* GetSeenRoles() const { return m_nSeenRoles; }

protected:
    // The names, own chair and room kind the result boxes show.
    SettlementFacts GetSettlementFacts();
    ChairNames GetChairNames();
    void AddChatLines(const std::vector<std::string>& lines);
    // The card takes the id face up on the table as card k of n, then glides to the hand
    // of nToChair at the speed; it lands there with event 80000179.
    void GlideCard(CCardSprite* pCard, int nCardID, int nToChair, int k, int n, double speed);
    // The tributes of either kind.
    void ShowTributeMoves(const TributeNotice& notice, TributeKind kind);
    void ShowBuyThreeLines(const BuyThreeNotice& notice);
    void ClearCallMarks();
    // The find-ally and yield buttons for the chair asked to call, when it is the own one.
    void ShowCallPrompt(int nChair);
    // A yield's cards into the next caller's hand, then the call phase of that chair.
    void FlyYieldedCards(const CallRecord& record);
    // The cards that called the ally, in front of the landlord, then the open-or-dark prompt.
    void ShowCalledCards(const CallRecord& record);
    // The called card in front of the chair that chose open play.
    void ShowOpenPlayCard(int nChair);
    void HideCallButtons();

    uint64_t m_autoYieldAction = 0;
    uint64_t m_hideNoticeAction = 0;
    uint64_t m_callTicker = 0;
    // The roles as this player sees them.
    int32_t m_nSeenRoles[VKBR_CHAIRS] = {};
    DWORD m_dwCallSound = 0;

    CSettlementBox m_SettlementBox{this};
    CPlayerResultBox m_PlayerResult{this};
    CRulesPanel m_RulesPanel{this};

    //---- Voice phrases, chat bubbles and see-cards answers ----
public:
    // The answer line for everybody; a refused watcher's view of the hand turns face down.
    void OnSeeCardsReply(const SeeCardsAnswer& answer) override;
    // The sound of the phrase in the speaker's voice (a man's without a record).
    static std::string GetVoiceSound(const PlayerRecord* pSpeaker, int nPhrase);
    GameObject* GetVoiceBox() const { return m_pVoiceBox; }
};
