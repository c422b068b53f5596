#pragma once
// CGameFrame: the root object of the engine scene in the main window ("GameFrame"). It owns
// the skinned window frame, the table background, the two children "MainGame" and
// "SubSystem", the close and quit flow, the match widgets and boards, the player detail
// boards and the message boxes. The card table derives its scene from it and overrides its
// slots; the application and the notification sink reach the scene only through them.
// Records handed in are borrowed for the call; a body comes with its length, so that no
// reader goes past its end. The hooks that are empty for the card table are here.

#include <cstdint>
#include <string>

#include "engine/core/ObjectEvent.h"
#include "engine/objects/WindowObject.h"
#include "framework/panels/SceneHost.h"
#include "framework/protocol/PlayerRecords.h"
#include "platform/win/Types.h"

class BitmapText;
class Button;
class CForceQuitBox;
class CSplitterBar;
class CanvasObject;
class EventQueue;
struct ActionGroup;
class NumberText;
class PictureObject;
class RichTextBox;

constexpr int MATCH_RESULT_KEPT_SIZE = 172;
// A work area (or a restored width) this narrow or narrower collapses the side bar.
constexpr int SMALL_WORK_AREA = 800;

class CGameFrame : public WindowObject, public CSceneHost {
public:
    // Both side-bar widths follow the work-area flag's initial value.
    CGameFrame();
    ~CGameFrame() override = default;

    // Names the scene "GameFrame", then resources, properties, frame, table and children,
    // and the match widgets in a match room.
    void Create() override;
    // Places the children, then rebuilds the table background and the frame for the view
    // size and centres the match widgets on MainGame; nothing while the view is empty.
    void Layout() override;
    // Starts MainGame and SubSystem when present, then the application's enter-table step.
    void Startup() override;
    // The scene's own events; every other id goes to the base handler.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void SetDefaultProperties();
    // The card table loads its skin packs here.
    virtual void LoadResources();
    virtual void CreateTable();
    virtual void CreateFrameTop();
    virtual void CreateFrameLeft();
    virtual void CreateFrameRight();
    virtual void CreateFrameBottom();
    virtual void LayoutSplitter();
    virtual void CreateFrame();
    // The card table creates "SubSystem" and "MainGame" here.
    virtual void CreateChildren();
    virtual void SetMainGame(WindowObject* pMainGame);
    virtual void SetSubSystem(WindowObject* pSubSystem);
    int GetSideBarWidth() override;
    virtual void OnEnterReply1();
    virtual void OnEnterReply2();
    virtual void OnEnterReply3();
    virtual void OnMatchEntered();
    virtual void ShowSignUpPrompt();
    virtual void ShowWashout();
    virtual void ShowMatchEnded();
    virtual void ShowMatchLate();
    virtual void ShowSystemCancel();
    virtual void ShowSelfCancel();
    virtual void ShowWaitSignUpCheck();
    virtual void ShowSystemRejected();
    virtual void ShowMatchStarted();
    virtual void OnSignUpSucceeded();
    virtual void OnGiveUpSucceeded();
    virtual void RequestQuit();
    virtual void QuitGame();
    // Nothing for a negative id or without a shop host.
    virtual void OpenShop(int nClothesID);
    virtual void OnShowPlayerInfo(int nUserID);
    virtual void RequestSignUp();
    virtual void RequestGiveUp();
    // In a match room the details are drawn from the seat record (the board is not moved);
    // elsewhere the hall is asked.
    virtual void ShowPlayerDetailOf(int nUserID, int x, int y);
    virtual void HidePlayerDetail(int nUserID);
    virtual void MaximizeWindow();
    virtual void MinimizeWindow();
    virtual void DragWindow();
    virtual void BeginDrag(int x, int y);
    virtual void EndDrag();
    virtual void OnSettingsButton();
    virtual void OnHelpButton();
    virtual void OpenShopHome();
    virtual int GetFitWidth();
    virtual int GetFitHeight();
    // Both place a board that a drawing operation made; nothing before.
    virtual void PlacePlayerDetailAt(int nUserID, int x, int y);
    virtual void PlacePlayerDetailBySideBar(int nUserID, BOOL bPinned);
    virtual void ShowAutoPlay(BOOL bOn);
    // The boxes draw their text as plain characters, never as markup.
    virtual void ShowMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                                DWORD dwStyle, LPCSTR lpszFace);
    virtual void ShowExitMessageBox(LPCSTR lpszText, int nSeconds, DWORD dwStyle, LPCSTR lpszFace);
    virtual void ShowLinkBox(LPCSTR lpszText, LPCSTR lpszLink, int nLinkMode, int nSeconds, DWORD dwStyle,
                             LPCSTR lpszFace, LPCSTR lpszFirstButton, LPCSTR lpszSecondButton);
    virtual void ShowMatchResult(const BYTE* pRecord, int nLen);
    virtual void OnMatchEnd(const BYTE* pRecord, int nLen);
    virtual void HideMatchResult();
    virtual void RefreshPlayerDetailInfo();
    // The two layouts draw the board; neither shows nor moves it.
    virtual void ShowPlayerDetail(const BYTE* pRecord, int nLen);
    virtual void ShowPlayerDetailEx(const PlayerRecord& record);
    virtual void RefreshPlayerDetail();
    virtual void ShowMatchWelcome();
    virtual void ShowNoticeBoard(LPCSTR lpszText, COLORREF crText, int nFontHeight);
    virtual void ShowEliminationRound();
    virtual void OnMatchBegin(const BYTE* pBody, int nLen);
    virtual void ShowPromotionNotice(const BYTE* pBody, int nLen);
    virtual void ShowPinnedPlayerDetail(const BYTE* pRecord, int nLen);
    virtual void OnMatchRanking(const BYTE* pBody, int nLen);
    virtual void OnMatchResult(const BYTE* pBody, int nLen);
    virtual void OnRandomTable();
    virtual void OnPlayerEnter(PlayerRecord* pRecord);
    virtual void OnPlayerLeave(PlayerRecord* pRecord);
    virtual void OnLookOnEnter(PlayerRecord* pRecord);
    // Empties the watcher's record once both children have seen it.
    virtual void OnLookOnLeave(PlayerRecord* pRecord);
    // The reason is read from byte 20, within its 64 bytes and the body.
    virtual void ShowLeaveRequest(const BYTE* pBody, int nLen);
    virtual void OnTableChanged();
    virtual void OnSilverNotice(const BYTE* pRecord, int nLen);
    virtual void OnRechargeNotice(const BYTE* pRecord, int nLen);
    virtual void OnBroadcastEvent(const BYTE* pRecord, int nLen);
    virtual void RelayEvent80000003();

    //---- Quit ----

    // The boxes of a close while a game runs, for RequestQuit and the frame window's close:
    // the waiting line within 30 s of the last exit request, the forced-exit box while one
    // may be asked for, else the exit confirmation or, in a keep-playing room, that text.
    void AskBeforeLeaving();
    // Nothing while the box is shown.
    void ShowForceQuitBoard();
    void ShowSureQuitBoard();

    //---- Pop-ups and helpers ----

    // Slides a request box into the bottom-right corner above every earlier box.
    void PopupBoard(GameObject* pBox);
    // The resource name of a character's picture of a size kind (1: 32 x 32, 2: 48 x 48,
    // else 135 x 270), registered from the hall's character folder when the skin lacks it;
    // character 0's picture when the character has none, empty when that is missing too.
    std::string LoadCharacterImage(int nCharacterID, int nKind) override;

    //---- Match widgets (made by Create in a match room; each skips a missing one) ----

    void HideMatchStatus();
    // 1 table arranging, 3 ranking, 4 final; other kinds only stop the picture's actions.
    void ShowMatchWaiting(int nKind);
    // Nothing outside a match room; stops the countdown too.
    void HideMatchWidgets();
    void PlayMatchAnimation(LPCSTR lpszImage);
    void HideMatchAnimation();
    // Request 201161 while a game runs.
    void OnEliminationTimeout();
    // The hall opens the award page of the kept result ("lj" claims, "dj" exchanges).
    void ClaimAward();
    void OpenAwardExchange();
    // The countdown to the match start, on the seconds of the application's match state.
    void StartCountdown();
    void UpdateMatchCountdown();
    void StopCountdown();

    //---- Player details ----

    // The hall is asked for the user's record (0x9108), which comes back as hall record 7;
    // offline the record at hand is shown at the cursor. bHideFirst hides the board meanwhile.
    void RequestPlayerDetail(int nUserID, BOOL bHideFirst) override;

    // The user whose detail board is shown, or -1.
    int GetDetailUserId() const { return m_nDetailUserId; }
    // TRUE while the detail board is on screen with this user's details.
    BOOL IsPlayerDetailShownFor(int nUserID);
    // The record's details, the board placed by a client point (the pointer's); a board that
    // already shows this user stays where it is, as the player left it.
    void ShowPlayerDetailNear(const PlayerRecord& record, int x, int y);
    // Set while the window is to cover the whole work area (its maximised size then).
    BOOL IsWorkAreaSize() const { return m_bWorkAreaSize; }
    // Null outside match rooms.
    EventQueue* GetEventQueue() const { return m_pEventQueue; }

    //---- Side bar and window size ----

    // The current side-bar width: 0 while the side bar is collapsed.
    void SetSideBarWidth(int nWidth) override { m_nSideBarWidth = nWidth; }
    int GetCurrentSideBarWidth() const { return m_nSideBarWidth; }
    // TRUE when the main window covers the whole work area; the answer is kept in
    // m_bWorkAreaSize.
    BOOL IsFillingWorkArea();
    BOOL IsMaximized() const { return m_bMaximized; }
    // A window too small for the side bar (bSmall) folds an open one away; a window large
    // enough opens it again when it was folded for size, never when the player folded it.
    // The current width is 0 while it is folded.
    void FitSideBarToWindow(bool bSmall);

    //---- The side column's host (CSceneHost; GetSideBarWidth and Layout are slots above) ----

    RECT* GetChildRect(BOOL bSubSystem, RECT* pOut) override;
    void DownloadNotice() override;
    HWND GetFrameWindow() override;

protected:
    //---- Table background, for the table's slot ----

    // Tiles "TablePatten" over the drawing area from (0, 0); nothing while Create runs, as
    // the engine window lays the new scene out at once and the layout paints it for its size.
    void TileTable();
    // MainGame's rectangle; empty without it.
    RECT TableRect();
    // The four corner images at their own sizes in the rectangle's corners.
    void DrawTableCorners(const RECT& rect);
    // The five parts of the window frame, in their order.
    void CreateFrameParts();

    EventQueue* m_pEventQueue = nullptr;
    int32_t m_bMaximized = 1;
    int32_t m_nFitLeft = 100;
    int32_t m_nFitTop = 100;
    int32_t m_nDragX = -1;
    int32_t m_nDragY = -1;
    int32_t m_nSideBarNormalWidth = 0;
    int32_t m_nSideBarWidth = 0;
    WindowObject* m_pMainGame = nullptr;
    WindowObject* m_pSubSystem = nullptr;
    CanvasObject* m_pFrameTop = nullptr;
    CanvasObject* m_pFrameLeft = nullptr;
    CanvasObject* m_pFrameRight = nullptr;
    CanvasObject* m_pFrameBottom = nullptr;
    CanvasObject* m_pCaption = nullptr;
    int32_t m_nDefTitleHeight = 25;
    int32_t m_nDefBorderWidth = 3;
    int32_t m_nDefBottomHeight = 3;
    Button* m_pBtnClose = nullptr;
    Button* m_pBtnMax = nullptr;
    Button* m_pBtnMin = nullptr;
    Button* m_pBtnSet = nullptr;
    Button* m_pBtnHelp = nullptr;
    Button* m_pBtnShop = nullptr;
    CSplitterBar* m_pSplitterBar = nullptr;
    NumberText* m_pMatchRankText = nullptr;
    RichTextBox* m_pMatchResultText = nullptr;
    CanvasObject* m_pMatchResultBoard = nullptr;
    PictureObject* m_pMatchAnimation = nullptr;
    PictureObject* m_pMatchStatus = nullptr;
    PictureObject* m_pAutoPlayAnimation = nullptr;
    CanvasObject* m_pSureQuitBoard = nullptr;
    CanvasObject* m_pNoticeBoard = nullptr;
    Button* m_pBtnSignUp = nullptr;
    Button* m_pBtnGiveUp = nullptr;
    ActionGroup* m_pMatchBeginGroup = nullptr;
    int32_t m_nBoardHideSeconds = 15;
    int32_t m_bTitleHover = 0;
    BitmapText* m_pSignUpFeeText = nullptr;
    BitmapText* m_pCountdownText = nullptr;
    BitmapText* m_pRoundText = nullptr;
    BitmapText* m_pTablesLeftText = nullptr;
    uint64_t m_nCountdownAction = 0;
    BYTE m_MatchResult[MATCH_RESULT_KEPT_SIZE] = {};
    CanvasObject* m_pMatchResultShade = nullptr;
    Button* m_pBtnResultClose = nullptr;
    Button* m_pBtnAward = nullptr;
    Button* m_pBtnExchange = nullptr;
    CanvasObject* m_pPlayerDetailBoard = nullptr;
    int32_t m_nDetailUserId = -1;
    int32_t m_nDetailClothesId = -1;
    int32_t m_bDetailPinned = 0;
    CForceQuitBox* m_pForceQuitBox = nullptr;
    int32_t m_bWorkAreaSize = 1;
    // True while Create runs (see TileTable).
    bool m_bCreating = false;

private:
    // The one procedure of the message, exit and link boxes.
    void OpenMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                        DWORD dwStyle, LPCSTR lpszFace, LPCSTR lpszFirstButton, LPCSTR lpszSecondButton,
                        LPCSTR lpszLink, int nLinkMode);
    // Sign-up and give-up: the request, and the button disabled for 5 s.
    void SendMatchRequest(BOOL bSignUp, Button* pButton);
    // The next value of the board depth counter, stored back.
    int32_t NextBoardCount();
    // The match widgets of a match room, each made once.
    void CreateMatchWidgets();
    // A glyph text of the match widgets (cells 40 x 42) from a word strip and the digits.
    BitmapText* CreateMatchText(LPCSTR lpszChars, LPCSTR lpszWordImage);
    // A final status board: its picture looping, the window closing m_nBoardHideSeconds later.
    void ShowStatusBoard(LPCSTR lpszImage, BOOL bStopCountdown);
    // The sign-up picture with the sign-up button and, beside it at nGap, the fee.
    void ShowSignUpBoard(LPCSTR lpszImage, int nGap, BOOL bStopCountdown);
    // The status picture with a skin image's frames playing endlessly.
    void LoopStatusPicture(LPCSTR lpszImage);
    void BuildMatchResultBoard();
    // The result board's close button and its award or exchange button, made once each.
    void ShowMatchResultButtons(BOOL bAward);
    void OpenAwardPage(LPCSTR lpszAct);
    // The detail board with its close and buy buttons, made once; hidden.
    void MakeDetailBoard(BOOL bMatchLayout);
    // Keeps the user and character, makes the board when needed and draws its background.
    void BeginDetailDrawing(int nUserID, int nCharacterID, BOOL bMatchLayout);
    void DrawDetailPicture(int nCharacterID);
    void ShowDetailBoardAt(double x, double y);
    // Puts a box's frame (what its GetDepth reports) at the depth, its parts with it.
    static void SetBoxDepth(GameObject* pBox, double dDepth);
    // A button of a board's image, centred at (board left + nLeft, board top + nTop) just above
    // the board and glued to it.
    Button* AddBoardButton(CanvasObject* pBoard, LPCSTR lpszImage, const ObjectEvent& click, int nLeft, int nTop,
                           DWORD dwFlags);
};

// The prize lines of a match result, as chat markup (the award name plain text).
std::string MatchPrizeText(const BYTE* pRecord, int nLen);
// The countdown text for the seconds left ("比赛倒计时:1天1小时1分0秒").
std::string MatchCountdownText(int nSeconds);

// A rate of the detail board ("%.2f%%") of the games won, lost and drawn, or lpszWhenNone when
// they add up to 0. The counts are added in 64 bits: the record's largest ones overflow an int.
std::string DetailRateText(int nPart, int nWins, int nLosses, int nDraws, LPCSTR lpszWhenNone);
// The match detail record of a seat.
struct MatchDetailRecord;
MatchDetailRecord MakeMatchDetail(const SeatRecord& seat);
