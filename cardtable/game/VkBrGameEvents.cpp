// The game view's own control events, each handed to the phase that answers it, and the
// settings board and the sound switch.

#include <memory>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/modules/input/InputState.h"
#include "engine/modules/music/MusicModule.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/WidgetSupport.h"

namespace {

constexpr double SETTINGS_DEPTH = 80000.0;

} // namespace

DWORD CVkBrGameView::OnEvent(const ObjectEvent& event)
{
    const DWORD id = event.dwEventId;
    if (id < VKBR_EVENT_FIRST || id > VKBR_EVENT_LAST || !OnGameEvent(event))
        return CCardTableView::OnEvent(event);
    return 0;
}

BOOL CVkBrGameView::OnGameEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_OPEN_SETTINGS:
        ToggleSettingsBoard();
        return TRUE;
    case TABLE_EVENT_PRESS_ANYWHERE:
        ReleaseTrusteeOnTable(event);
        return TRUE;
    case VKBR_EVENT_BEGIN_THROWING:
        BeginThrowPhase();
        return TRUE;
    case VKBR_EVENT_RESTORE_TABLE:
        RestoreTable();
        return TRUE;
    case VKBR_EVENT_READY_TICK:
        OnReadyTick();
        return TRUE;
    case VKBR_EVENT_READY_TIMEOUT:
        if (!m_bGameStarted)
            if (CVkBrConnection* pConnection = GetVkBrConnection())
                pConnection->RequestReadyTimeout();
        return TRUE;
    case VKBR_EVENT_ARRANGE_ALL:
        for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
            ArrangeChairCards(nChair);
        SortOwnHand(m_nSortKind);
        return TRUE;
    case VKBR_EVENT_BUY_THREE:
        SendBuyThree();
        return TRUE;
    case VKBR_EVENT_EXTRA_CARDS_DONE:
        for (CCardSprite* pExtra : m_pExtraCards)
            if (pExtra) {
                pExtra->m_nState = CARD_STATE_CLEARED;
                pExtra->Redraw();
                pExtra->Hide();
                pExtra->Refresh();
            }
        return TRUE;
    case VKBR_EVENT_AUTO_PASS:
        OnPassClicked();
        return TRUE;
    default:
        return OnPhaseEvent(event);
    }
}

BOOL CVkBrGameView::OnPhaseEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case VKBR_EVENT_YIELD:
    case VKBR_EVENT_AUTO_YIELD:
        SendYield(0);
        return TRUE;
    case VKBR_EVENT_FIND_ALLY:
        SendFindAlly();
        return TRUE;
    case VKBR_EVENT_OPEN_PLAY:
    case VKBR_EVENT_OPEN_PLAY_ALONE:
        SendOpenPlay(PLAY_OPEN);
        return TRUE;
    case VKBR_EVENT_DARK_PLAY:
    case VKBR_EVENT_DARK_PLAY_ALONE:
        SendOpenPlay(PLAY_DARK);
        return TRUE;
    case VKBR_EVENT_VOICE_BUTTON:
        ToggleVoiceBox();
        return TRUE;
    case VKBR_EVENT_VOICE_PICK:
        SendVoicePhrase(static_cast<int>(event.param1));
        return TRUE;
    case VKBR_EVENT_RULES:
        OpenRulesBoard();
        return TRUE;
    case VKBR_EVENT_RULES_PREVIOUS:
    case VKBR_EVENT_RULES_NEXT:
    case VKBR_EVENT_RULES_CLOSE:
    case VKBR_EVENT_RULES_DRAG:
        OnRulesBoardEvent(event);
        return TRUE;
    case VKBR_EVENT_VOICE_UNLOCK:
        m_bVoiceLock = FALSE;
        return TRUE;
    case VKBR_EVENT_RESULT_BOX_DRAG:
        DragBy(m_pPlayerResultBox, event);
        return TRUE;
    case VKBR_EVENT_RESULT_BOX_DONE: {
        HidePlayerResultBox();
        const ObjectEvent start{GetId(), TABLE_EVENT_START, 0, 0};
        Wait(0, &start);
        return TRUE;
    }
    case VKBR_EVENT_VOICE_DRAG:
        DragBy(m_pVoiceBox, event);
        return TRUE;
    case VKBR_EVENT_VOICE_CLOSE:
        if (m_pVoiceBox) {
            m_pVoiceBox->Hide();
            m_pVoiceBox->Refresh();
        }
        return TRUE;
    case VKBR_EVENT_CALL_TICK:
        OnCallTick();
        return TRUE;
    case VKBR_EVENT_ASK_OPEN_PLAY:
        AskOpenPlay();
        return TRUE;
    case VKBR_EVENT_GIVE_WAY_NOTICE_DONE:
        HideGiveWayNotice();
        return TRUE;
    case VKBR_EVENT_BUY_THREE_SHOWN:
        SendBuyThreeDone();
        return TRUE;
    case VKBR_EVENT_TRIBUTE_NOTICE_SHOWN:
    case VKBR_EVENT_TRIBUTE_SHOWN:
        OnTributeShown(event.dwEventId == VKBR_EVENT_TRIBUTE_SHOWN ? GR_TRIBUTE : GR_TRIBUTE_NOTICE);
        return TRUE;
    case VKBR_EVENT_CALL_PHASE:
        // The record is the handler's to free, whatever happens.
        BeginCallPhase(std::unique_ptr<CallRecord>(reinterpret_cast<CallRecord*>(event.param1)).get());
        return TRUE;
    case VKBR_EVENT_GIVE_WAY:
        GiveWay();
        return TRUE;
    case VKBR_EVENT_GUESS_MARK:
        ToggleGuessChoices(static_cast<int>(event.param1));
        return TRUE;
    case VKBR_EVENT_GUESS_LANDLORD:
    case VKBR_EVENT_GUESS_FARMER:
    case VKBR_EVENT_GUESS_UNKNOWN:
        ChooseGuess(static_cast<int>(event.param1), event.dwEventId);
        return TRUE;
    default:
        return FALSE;
    }
}

void CVkBrGameView::DragBy(GameObject* pObject, const ObjectEvent& event)
{
    const InputState* pState = EventInputState(*this, event);
    if (!pObject || !pState)
        return;
    pObject->MoveBy(pState->dx, pState->dy);
    pObject->Refresh();
}

void CVkBrGameView::SendOwnChairRequest(DWORD dwRequestId)
{
    if (IsWatching())
        return;
    int32_t nChair = GetApp()->GetChairNO();
    PostGameRequest(dwRequestId, sizeof nChair, &nChair);
}

void CVkBrGameView::ToggleSettingsBoard()
{
    GameObject* pBoard = reinterpret_cast<GameObject*>(m_pSettingsBoard);
    if (!pBoard)
        return;
    if (pBoard->IsShown()) {
        pBoard->Hide();
    } else {
        pBoard->SetDepth(SETTINGS_DEPTH);
        // The board the player opens stands over the match's banner, buttons and fee text,
        // which are on the top layer, where only a depth within the layer counts.
        pBoard->BringToTop();
        pBoard->Show();
    }
    pBoard->Refresh();
}

void CVkBrGameView::ApplySoundSetting()
{
    auto* pApp = CVkBrApp::Current();
    MusicModule* pMusic = GetMusicModule();
    if (!pApp || !pMusic)
        return;
    const BOOL bEffects = pApp->IsSoundEffectOn();
    pMusic->SetMuted(!bEffects);
    const BOOL bMusic = pApp->nMusic != 0;
    // The background piece plays on the MIDI channel 0.
    if (bMusic && pMusic->IsPlaying(0))
        return;
    // A muted module neither plays nor unloads: it is unmuted just for the call.
    if (!bEffects)
        pMusic->SetMuted(FALSE);
    if (bMusic)
        pMusic->PlaySoundByName("default", 10000, nullptr);
    else
        pMusic->UnloadSound("default");
    if (!bEffects)
        pMusic->SetMuted(TRUE);
}
