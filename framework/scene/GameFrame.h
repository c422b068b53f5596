#pragma once
// CGameFrame: the root object of the engine scene in the main window ("GameFrame"). It owns
// the skinned window frame, the table background, the two children "MainGame" and
// "SubSystem", the close and quit flow, the match widgets and boards, the player detail
// boards and the message boxes. The card table derives its scene from it and overrides its
// slots; the application and the notification sink reach the scene only through them.
// Records handed in are borrowed for the call; a body comes with its length, so that no
// reader goes past its end. The board, box, quit and match operations are pure until the
// scene is built on them; the hooks that are empty for the card table are here.

#include <cstdint>

#include "engine/core/ObjectEvent.h"
#include "engine/objects/WindowObject.h"
#include "framework/protocol/PlayerRecords.h"
#include "platform/win/Types.h"

class BitmapText;
class Button;
class CForceQuitBox;
class CSplitterBar;
class CanvasObject;
class EventQueue;
class NumberText;
class PictureObject;
class RichTextBox;

constexpr int MATCH_RESULT_KEPT_SIZE = 172;

class CGameFrame : public WindowObject {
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
    virtual int GetSideBarWidth();
    virtual void OnEnterReply1();
    virtual void OnEnterReply2();
    virtual void OnEnterReply3();
    virtual void OnMatchEntered() = 0;
    virtual void ShowSignUpPrompt() = 0;
    virtual void ShowWashout() = 0;
    virtual void ShowMatchEnded() = 0;
    virtual void ShowMatchLate() = 0;
    virtual void ShowSystemCancel() = 0;
    virtual void ShowSelfCancel() = 0;
    virtual void ShowWaitSignUpCheck() = 0;
    virtual void ShowSystemRejected() = 0;
    virtual void ShowMatchStarted() = 0;
    virtual void OnSignUpSucceeded() = 0;
    virtual void OnGiveUpSucceeded() = 0;
    virtual void RequestQuit() = 0;
    virtual void QuitGame() = 0;
    virtual void OpenShop(int nClothesID) = 0;
    virtual void OnShowPlayerInfo(int nUserID);
    virtual void RequestSignUp() = 0;
    virtual void RequestGiveUp() = 0;
    virtual void ShowPlayerDetailOf(int nUserID, int x, int y) = 0;
    virtual void HidePlayerDetail(int nUserID) = 0;
    virtual void MaximizeWindow();
    virtual void MinimizeWindow();
    virtual void DragWindow();
    virtual void BeginDrag(int x, int y);
    virtual void EndDrag();
    virtual void OnSettingsButton() = 0;
    virtual void OnHelpButton();
    virtual void OpenShopHome() = 0;
    virtual int GetFitWidth();
    virtual int GetFitHeight();
    virtual void PlacePlayerDetailAt(int nUserID, int x, int y) = 0;
    virtual void PlacePlayerDetailBySideBar(int nUserID, BOOL bPinned) = 0;
    virtual void ShowAutoPlay(BOOL bOn) = 0;
    virtual void ShowMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                                DWORD dwStyle, LPCSTR lpszFace) = 0;
    virtual void ShowExitMessageBox(LPCSTR lpszText, int nSeconds, DWORD dwStyle, LPCSTR lpszFace) = 0;
    virtual void ShowLinkBox(LPCSTR lpszText, LPCSTR lpszLink, int nLinkMode, int nSeconds, DWORD dwStyle,
                             LPCSTR lpszFace, LPCSTR lpszFirstButton, LPCSTR lpszSecondButton) = 0;
    virtual void ShowMatchResult(const BYTE* pRecord, int nLen) = 0;
    virtual void OnMatchEnd(const BYTE* pRecord, int nLen) = 0;
    virtual void HideMatchResult() = 0;
    virtual void RefreshPlayerDetailInfo();
    virtual void ShowPlayerDetail(const BYTE* pRecord, int nLen) = 0;
    virtual void ShowPlayerDetailEx(const PlayerRecord& record) = 0;
    virtual void RefreshPlayerDetail() = 0;
    virtual void ShowMatchWelcome() = 0;
    virtual void ShowNoticeBoard(LPCSTR lpszText, COLORREF crText, int nFontHeight) = 0;
    virtual void ShowEliminationRound() = 0;
    virtual void OnMatchBegin(const BYTE* pBody, int nLen) = 0;
    virtual void ShowPromotionNotice(const BYTE* pBody, int nLen) = 0;
    virtual void ShowPinnedPlayerDetail(const BYTE* pRecord, int nLen) = 0;
    virtual void OnMatchRanking(const BYTE* pBody, int nLen) = 0;
    virtual void OnMatchResult(const BYTE* pBody, int nLen) = 0;
    virtual void OnRandomTable();
    virtual void OnPlayerEnter(PlayerRecord* pRecord);
    virtual void OnPlayerLeave(PlayerRecord* pRecord);
    virtual void OnLookOnEnter(PlayerRecord* pRecord);
    // Empties the watcher's record once both children have seen it.
    virtual void OnLookOnLeave(PlayerRecord* pRecord);
    virtual void ShowLeaveRequest(const BYTE* pBody, int nLen) = 0;
    virtual void OnTableChanged();
    virtual void OnSilverNotice(const BYTE* pRecord, int nLen);
    virtual void OnRechargeNotice(const BYTE* pRecord, int nLen);
    virtual void OnBroadcastEvent(const BYTE* pRecord, int nLen);
    virtual void RelayEvent80000003();

    // The user whose detail board is shown, or -1.
    int GetDetailUserId() const { return m_nDetailUserId; }

    //---- Side bar and window size ----

    // The current side-bar width: 0 while the side bar is collapsed.
    void SetSideBarWidth(int nWidth) { m_nSideBarWidth = nWidth; }
    int GetCurrentSideBarWidth() const { return m_nSideBarWidth; }
    // TRUE when the main window covers the whole work area; the answer is kept in
    // m_bWorkAreaSize.
    BOOL IsFillingWorkArea();
    BOOL IsMaximized() const { return m_bMaximized; }

protected:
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
    uint32_t m_nMatchBeginAction = 0;
    int32_t m_nBoardHideSeconds = 15;
    int32_t m_bTitleHover = 0;
    BitmapText* m_pSignUpFeeText = nullptr;
    BitmapText* m_pCountdownText = nullptr;
    BitmapText* m_pRoundText = nullptr;
    BitmapText* m_pTablesLeftText = nullptr;
    uint32_t m_nCountdownAction = 0;
    int32_t m_nCountdownParam = 0;
    BYTE m_MatchResult[MATCH_RESULT_KEPT_SIZE] = {};
    CanvasObject* m_pMatchResultShade = nullptr;
    CanvasObject* m_pPlayerDetailBoard = nullptr;
    int32_t m_nDetailUserId = -1;
    int32_t m_nDetailClothesId = -1;
    int32_t m_bDetailPinned = 0;
    CForceQuitBox* m_pForceQuitBox = nullptr;
    int32_t m_bWorkAreaSize = 1;
};
