#pragma once
// CCardTableView: the card layer's table view, the "MainGame" object. It holds the table's
// 216 card sprites, one player board per seat, the turn clock and the table's buttons and
// pictures. Every engine object it points to belongs to the engine's object module: the
// view makes them and adds them to the scene, and never deletes them.

#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/cardgame/GameInfoBox.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/protocol/PlayerRecords.h"
#include "framework/scene/GameView.h"
#include "rules/CardRecords.h"
#include "rules/TableInfo.h"

class Button;
class CCardPlayerBoard;
class CGameApp;
class NumberText;
class PictureObject;
struct InputState;

// The cards of the four decks; the card walks go through this many sprites.
constexpr int CARD_SPRITE_COUNT = VKBR_CARDS;
// The longest card-id list the collecting queries fill.
constexpr int HAND_LIST_MAX = 64;
// Board slots, indexed by seat; those beyond the board count stay null.
constexpr int BOARD_SLOTS = 8;
// The colour of the see-cards lines in the chat.
constexpr COLORREF COLOUR_SEE_CARDS = 2906200;

class CCardGameConnection;

class CCardTableView : public CGameView {
public:
    CCardTableView();
    ~CCardTableView() override;

    //---- Replaced operations of the bases ----

    // Clears the table state and binds every board anew (the table-reset notices).
    virtual void OnCardsReset();
    // Every card back to the pile, the round's marks off the boards.
    virtual void ClearTable();
    // Rebuilds a running table from the table state.
    virtual void ShowTableAgain();

    //---- Players and boards ----

    // The table's last-throw block: word 0 its chair (-1 when the next throw leads), the
    // throw's CardUnite after it. The card layer answers null.
    virtual int32_t* GetLastThrow();
    // The chair's timing record; null for a chair outside 0..4 (and in the card layer).
    virtual ChairTimes* GetChairInfo(int nChair);
    virtual int32_t GetCardTotal();
    virtual CGameApp* GetApp();
    // The running application's card-layer connection, or null.
    static CCardGameConnection* GetCardConnection();
    virtual void RebindOwnBoard();
    virtual void OnTableInfo();
    virtual void RefreshBoards();
    virtual void OnPlayerEntered(const PlayerRecord& record);
    virtual void OnPlayerLeft(const PlayerRecord& record);
    virtual void OnRandomTable();
    virtual void OnTableChanged();

    //---- Events ----

    // 1 when handled, 0 when refused.
    virtual DWORD OnCardEvent(const ObjectEvent& event);
    virtual DWORD OnButtonEvent(const ObjectEvent& event);

    //---- Creation ----

    virtual void CreatePlayerBoards(int nCount);
    virtual void CreateCards();
    virtual void CreateInputHooks();
    virtual void CreateButtons();
    virtual void CreateClock();
    virtual void CreateDecorations();
    // A hidden skinned button at depth 10000 with the table's button sounds; the click
    // event is a template {target, event, param1, 0}. The tip may be null.
    virtual Button* CreateButton(const char* pszSkin, const ObjectEvent& clickEvent, const char* pszTip,
                                 BOOL bHandCursor, DWORD dwStyle, DWORD dwPictureFlags);

    //---- Buttons and the clock ----

    virtual void OnStartClicked();
    virtual void OnThrowClicked();
    virtual void OnPassClicked();
    virtual void OnHintClicked();
    virtual void SelectBeatingHint();
    virtual void OnClockTick();
    virtual void OnAutoPlayClicked();
    virtual void SetAutoPlay(BOOL bOn);
    virtual void ApplySoundSetting();
    virtual void OnCheckResultClicked();
    virtual void AskToSeeCards();
    virtual void ReplySeeCardsRequest(int nWatcherID, int nAnswer);
    virtual void ChangeTable();
    virtual void SortByCount();
    virtual void SortBySize();

    //---- Notices of the table ----

    virtual void OnPlayerStarted(int nChair);
    virtual void ShowGameHeader();
    virtual void OnPlayerOffline(int nUserID);
    virtual void OnSeeCardsReply(const SeeCardsAnswer& answer);
    virtual void ShowSeeCardsRequest(int nWatcherID, const BYTE* pBody, int nLen);
    // A relayed card-layer notice whose inner body lies inside the notification.
    virtual void RouteCardNotify(const RelayHead& head, const BYTE* pInner, int nInnerLen);
    virtual void OnPlayerNotify(int nId, const BYTE* pBody, int nLen);
    virtual void OnWatchNotify(int nId, const BYTE* pBody, int nLen);
    virtual void OnCardsThrown(const CardsThrow& record);
    virtual void OnPlayerPassed(const CardsPass& record);
    virtual void OnShowWatchedCards(const WatchedCardsNotice& notice);
    // The clock goes to the chair before the one in word 1.
    virtual void OnTurnAfterChair(int nChair);
    virtual void OnThrowingStarted();
    // Relays a game request to the server; the reply code. With nWait the reply body, when
    // one comes, goes to the notification sink as a relayed notification.
    [[nodiscard]] virtual DWORD SendGameRequest(DWORD dwId, DWORD nLength, const void* pBody, int nWait);
    // SendGameRequest without waiting, for the steps whose outcome only the server's
    // notifications show.
    void PostGameRequest(DWORD dwId, DWORD nLength, const void* pBody);
    virtual void OnAutoPlayStarted(int nChair);
    virtual void OnAutoPlayEnded(int nChair);

    //---- The round ----

    virtual void ResetCards();
    virtual void OnRoundEnd();
    virtual void StartDealing();
    virtual void DealNextCard();
    virtual void RestoreTable();
    virtual void ResetIdleTable();
    virtual void CloseResultBox();
    virtual void OnContinueAfterResult();
    virtual void ShowPlayerLevels();
    virtual void RedrawOwnNamePlate();
    virtual void ShowArrangeWait();
    virtual void HideArrangeWait();
    virtual void PlaceArrangeWait();
    virtual void HideReadyMarks();
    virtual void ShowPassMark(int nChair, int nKind, int nUnused);

    //---- Hands ----

    virtual void ArrangeChairCards(int nChair);
    virtual void PlaceCardCount(int nChair, int nCount);
    virtual void SortChairCards(int nChair);
    virtual void SortOwnHand(int nMode);
    virtual void OnDragSelect();
    virtual void UnselectAll();
    virtual void SelectSmallestGroup();

    //---- The turn ----

    virtual void StartClockTimer();
    virtual void StopClock();
    virtual void ShowActionButtons(BOOL bShow);
    virtual void CheckOwnTurn();
    virtual void HidePlayButtons();
    // The play buttons back after a throw or pass the server did not take: the turn is still
    // the own chair's, for the player or the automatic turn to play again.
    virtual void OfferTurnAgain();
    virtual void PlayAutomaticTurn();
    virtual void ShowGameInfoBox();
    virtual void ShowMatchInfoBox();
    virtual void OnAutoThrowTick();
    virtual void SelectCards(const int32_t* pIds, int nCount);
    // nChair -1: every chair.
    virtual void ClearThrow(int nChair);
    virtual void UpdateThrowButton();
    virtual void ShowNoBiggerCards();
    virtual void SetHandCards(int nChair, const int32_t* pIds, int nCount);
    // The request's result, or CODE_REQUEST_FAILED when the cards form no combination.
    [[nodiscard]] virtual int ThrowSelectedCards(const int32_t* pIds, int nCount);

    //---- Queries of the cards and seats ----

    // Null when no sprite holds the card.
    virtual CCardSprite* FindCardSprite(int nCardID);
    // The chair's in-hand sprite holding the card, else its first in-hand sprite, else null.
    virtual CCardSprite* FindHandCard(int nChair, int nCardID);
    virtual BOOL HasVisibleWatchedCards();
    // nChair -1: every owner.
    virtual int CountCards(int nChair, int nState);
    virtual BOOL IsPartnerChair(int nChair);
    // These write at most 64 ids into the caller's array and return the count; they leave
    // the rest of the array as the caller filled it.
    virtual int GetSelectedCards(int32_t* pIds);
    virtual int GetOwnHandCards(int32_t* pIds);
    // Zeroes nSize counters, then counts the own hand by rank; the cards counted.
    virtual int GetOwnRankCounts(int32_t* pCounters, int nSize);
    // Sorts the valid ids, highest first; returns their number.
    virtual int SortCardIds(int32_t* pIds, int nCount);
    virtual void SetCardSizeProperties(int nWidth, int nHeight);
    // -1 for a seat or a chair outside the table.
    virtual int GetChairAtSeat(int nSeat);
    virtual int GetSeatOfChair(int nChair);
    virtual int GetPrevChair(int nChair);
    virtual int GetNextChair(int nChair);
    virtual void PlaceStartButton();
    virtual BOOL IsSeatCharacterShown(int nSeat);
    virtual void SetTurnChair(int nChair, int nSeconds);

    //---- Non-virtual members ----

    CCardPlayerBoard* GetBoard(int nSeat) const;
    // The board of a chair, or null (a chair outside the table never reaches the table).
    CCardPlayerBoard* GetBoardOfChair(int nChair);
    CCardSprite* GetCardSprite(int nIndex) const;
    int GetSortKind() const { return m_nSortKind; }
    int GetBoardCount() const { return m_nBoardCount; }
    Button* GetStartButton() const { return m_pStartButton; }
    Button* GetThrowButton() const { return m_pThrowButton; }
    Button* GetPassButton() const { return m_pPassButton; }
    Button* GetHintButton() const { return m_pHintButton; }
    Button* GetAutoPlayButton() const { return m_pAutoPlayButton; }
    Button* GetCheckResultButton() const { return m_pCheckResultButton; }
    Button* GetAskCardsButton() const { return m_pAskCardsButton; }
    // 0 by size, 1 by count.
    Button* GetSortButton(int nIndex) const { return nIndex == 0 || nIndex == 1 ? m_pSortButtons[nIndex] : nullptr; }
    NumberText* GetClock() const { return m_pClock; }
    PictureObject* GetBkgPattern() const { return m_pBkgPattern; }
    PictureObject* GetPassHint() const { return m_pPassHint; }
    PictureObject* GetArrangeWait() const { return m_pArrangeWait; }

protected:
    // The chair's board bound to its player, or cleared; skips chairs outside the table.
    void BindChairBoard(int nChair);
    void ClearChairBoard(int nChair);
    // The view's layout rectangle split into its corner and size.
    void GetLayout(int* pLeft, int* pTop, int* pWidth, int* pHeight);
    // The sprite is in the own chair's hand.
    bool IsOwnHandCard(const CCardSprite* pCard);
    // The own hand's ids (or only the selected ones) by hand position, highest first.
    int CollectOwnCards(int32_t* pIds, bool bSelectedOnly);
    // Exchange sort, highest key first; equal keys keep their order.
    static void SortByKeyDescending(int32_t* pIds, int32_t* pKeys, int nCount);

    HCURSOR m_hHandCursor = nullptr;
    HCURSOR m_hArrowCursor = nullptr;
    CCardSprite* m_pCards[CARD_SPRITE_COUNT] = {};
    GameObject* m_pInfoBox = nullptr;
    PictureObject* m_pBkgPattern = nullptr;
    int32_t m_nBoardCount = 0;
    CCardPlayerBoard* m_pBoards[BOARD_SLOTS] = {};
    int32_t m_nDealCount = 0;
    int32_t m_nDragAnchor = 0; // hand position where a drag began; -1 none
    int32_t m_nSelectedCount = 0;
    Button* m_pStartButton = nullptr;
    int32_t m_bAutoPlay = 0;
    DWORD m_dwAutoPlayOffTime = 0;
    Button* m_pPassButton = nullptr;
    Button* m_pThrowButton = nullptr;
    Button* m_pHintButton = nullptr;
    PictureObject* m_pPassHint = nullptr;
    Button* m_pAutoPlayButton = nullptr;
    Button* m_pCheckResultButton = nullptr;
    Button* m_pAskCardsButton = nullptr;
    Button* m_pSortButtons[2] = {}; // by size, by count
    int32_t m_nPickToggle = 0;
    int32_t m_nSortKind = 0;
    GameObject* m_pResultBox = nullptr;
    uint64_t m_clockTimer = 0;
    NumberText* m_pClock = nullptr;
    int32_t m_nOvertime = 0;
    CardUnite m_HintUnite{};
    CardUnite m_HintUnite2{};
    PictureObject* m_pArrangeWait = nullptr;
    int32_t m_nAutoTickLimit = 2;
    int32_t m_nAutoTickCount = 0;

    //---- The table's flow: control events and the helpers of the turn ----
public:
    // The card layer's ids to their operations; the rest to the framework's view.
    DWORD OnEvent(const ObjectEvent& event) override;
    BOOL IsAutoPlay() const { return m_bAutoPlay; }

protected:
    BOOL IsWatching();
    // Shown and taking input.
    static BOOL IsButtonLive(Button* pButton);
    // A press on the bare table ends the trustee mode.
    void ReleaseTrusteeOnTable(const ObjectEvent& event);
    // The mouse rests on an own card: the other marks go, this one is marked after a while.
    void MarkHoveredCard(CCardSprite* pCard);
    // Drag marks from the anchor to the card under the mouse; bBothAxes tests y as well.
    DWORD DragOverHand(CCardSprite* pCard, const InputState* pState, BOOL bBothAxes);
    // The pass request body: user, room, own chair, table, the last throw's chair.
    CardsPass BuildPassBody();
    void SendPass(const CardsPass& body);
    // The tip and the ready mark off the chair's board (-1: every board).
    void HideThrowMarks(int nChair);

    //---- The game info box ----
public:
    // The table state the boxes show; null in the card layer.
    virtual TableInfo* GetShownTable();

protected:
    CGameInfoBox m_GameInfoBox{this};

    //---- Watching, presence and the typed commands ----
public:
    // The trustee flag alone, with no button, board or chat: 0 becomes 1, anything else 0.
    void ToggleAutoPlayFlag() { m_bAutoPlay = m_bAutoPlay == 0 ? 1 : 0; }
    int GetAutoPlayFlag() const { return m_bAutoPlay; }
    void OnCharacterChanged(const void* pNotice) override;
};
