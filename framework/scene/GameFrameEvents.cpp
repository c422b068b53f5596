// The scene's engine event switch: the buttons, boards and boxes of the scene reach its
// operations only through these events.

#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EventQueue.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/GameFrameWnd.h"
#include "framework/scene/SceneEvents.h"
#include "platform/win/Clock.h"
#include "platform/win/Window.h"

namespace {

constexpr double DETAIL_FADE_STEP = 0.2;

CGameConnection* Connection()
{
    CGameApp* pApp = CGameApp::Current();
    return pApp ? pApp->GetConnection() : nullptr;
}

void PostCloseToMainWindow()
{
    CGameApp* pApp = CGameApp::Current();
    if (CGameFrameWnd* pFrame = pApp ? pApp->GetMainFrame() : nullptr)
        PostMessageA(pFrame->GetSafeHwnd(), WM_CLOSE, 0, 0);
}

const InputState* InputOf(const ObjectEvent& event) { return ParamPtr<const InputState>(event.param2); }

} // namespace

DWORD CGameFrame::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_MATCH_BEGIN_ENDED:
        if (CGameConnection* pConnection = Connection())
            pConnection->SendRequest201221();
        break;
    case EVENT_ELIMINATION_TIMEOUT:
        OnEliminationTimeout();
        break;
    case EVENT_MATCH_RANKING_QUEUED:
    case EVENT_MATCH_RESULT_QUEUED: {
        // The queue's copy: the handler only borrows it.
        BYTE* pCopy = ParamPtr<BYTE>(event.param1);
        if (m_pEventQueue)
            m_pEventQueue->Next();
        if (event.dwEventId == EVENT_MATCH_RANKING_QUEUED)
            OnMatchEnd(pCopy, static_cast<int>(event.param2));
        else
            ShowMatchResult(pCopy, static_cast<int>(event.param2));
        delete[] pCopy;
        break;
    }
    case EVENT_FORCE_QUIT_REQUEST: {
        char* pszReason = ParamPtr<char>(event.param1);
        if (CGameConnection* pConnection = Connection())
            pConnection->RequestLeaveWithReason(pszReason ? pszReason : "");
        // Counted whether or not it went out: the limit is on requests made.
        CGameApp* pApp = CGameApp::Current();
        if (CGameData* pData = pApp ? pApp->GetGameData() : nullptr)
            pData->CountForceQuitRequest(GetTickCount());
        delete[] pszReason;
        m_pForceQuitBox = nullptr;
        break;
    }
    case EVENT_FORCE_QUIT_CANCEL:
        m_pForceQuitBox = nullptr;
        break;
    case EVENT_LEAVE_ANSWER:
        if (CGameConnection* pConnection = Connection())
            pConnection->AnswerLeaveRequest(static_cast<int32_t>(event.param1), static_cast<int32_t>(event.param2));
        break;
    case EVENT_SIGN_UP:
        RequestSignUp();
        break;
    case EVENT_GIVE_UP:
        RequestGiveUp();
        break;
    case EVENT_DETAIL_SHOP:
        OpenShop(m_nDetailClothesId);
        break;
    case EVENT_DETAIL_INFO:
        OnShowPlayerInfo(m_nDetailUserId);
        break;
    case EVENT_MATCH_COUNTDOWN:
        UpdateMatchCountdown();
        break;
    case EVENT_PLAYER_BOARD_LDOWN:
        if (const InputState* pInput = InputOf(event))
            ShowPlayerDetailOf(static_cast<int>(event.param1), pInput->x, pInput->y);
        break;
    case EVENT_PLAYER_BOARD_RDOWN: {
        const InputState* pInput = InputOf(event);
        if (m_pPlayerDetailBoard && pInput && pInput->dwHoverId != m_pPlayerDetailBoard->GetId())
            HidePlayerDetail(static_cast<int>(event.param1));
        break;
    }
    case EVENT_DETAIL_ENTER:
        if (m_pPlayerDetailBoard && !m_bDetailPinned) {
            StopObjectActions(m_pPlayerDetailBoard->GetId());
            FadeTo(m_pPlayerDetailBoard, DETAIL_FADE_STEP, 1.0, MIN_ACTION_PERIOD, nullptr);
        }
        break;
    case EVENT_DETAIL_LEAVE: {
        const InputState* pInput = InputOf(event);
        if (m_pPlayerDetailBoard && !m_bDetailPinned && pInput && !m_pPlayerDetailBoard->HitTest(pInput->x, pInput->y))
            HidePlayerDetail(m_nDetailUserId);
        break;
    }
    case EVENT_DETAIL_CLOSE:
        m_bDetailPinned = 0;
        if (m_pPlayerDetailBoard) {
            m_pPlayerDetailBoard->Hide();
            m_pPlayerDetailBoard->Refresh();
        }
        break;
    case EVENT_SETTINGS_BUTTON:
        OnSettingsButton();
        break;
    case EVENT_HELP_BUTTON:
        OnHelpButton();
        break;
    case EVENT_SHOP_BUTTON:
        OpenShopHome();
        break;
    case EVENT_CLOSE_BUTTON:
    case EVENT_SCENE_CLOSE:
        PostCloseToMainWindow();
        break;
    case EVENT_SCENE_QUIT:
        QuitGame();
        break;
    case EVENT_TITLE_HOVER:
        m_bTitleHover = 1;
        break;
    case EVENT_TITLE_HOVER_END:
        m_bTitleHover = 0;
        break;
    case EVENT_MAXIMIZE_BUTTON:
        MaximizeWindow();
        break;
    case EVENT_MINIMIZE_BUTTON:
        MinimizeWindow();
        break;
    case EVENT_TITLE_DRAG:
        DragWindow();
        break;
    case EVENT_TITLE_DRAG_BEGIN:
        if (const InputState* pInput = InputOf(event))
            BeginDrag(pInput->x, pInput->y);
        break;
    case EVENT_TITLE_DRAG_END:
        EndDrag();
        break;
    case EVENT_CLAIM_AWARD:
        ClaimAward();
        break;
    case EVENT_AWARD_EXCHANGE:
        OpenAwardExchange();
        break;
    default:
        return WindowObject::OnEvent(event);
    }
    return 1;
}
