// The game view's own control events and its versions of the table view's button, start,
// sorting, trustee, result-box and sound operations.

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/game/GameSetBoard.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/modules/input/InputState.h"
#include "engine/modules/music/MusicModule.h"
#include "engine/objects/Button.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/WidgetSupport.h"
#include "framework/app/GameApp.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameGlobals.h"
#include "rules/VkBrTable.h"

#include <memory>

namespace {

constexpr DWORD VOICE_LOCK_MS = 1500;
constexpr int VOICE_BOX_GAP = 8;
constexpr int GIVE_WAY_WORD = 10;

constexpr double SETTINGS_DEPTH = 80000.0;
constexpr int SORT_SIZE_UP = 1;
constexpr int SORT_SIZE_DOWN = 4;
constexpr int SORT_COUNT_A = 5;
constexpr int SORT_COUNT_B = 6;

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
            if (auto* pConnection = dynamic_cast<CVkBrConnection*>(GetApp()->GetConnection()))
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
        if (m_pGiveWayNotice) {
            StopObjectActions(m_pGiveWayNotice->GetId());
            m_pGiveWayNotice->Hide();
            m_pGiveWayNotice->Refresh();
        }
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
    SendGameRequest(dwRequestId, sizeof nChair, &nChair, 0);
}

void CVkBrGameView::SendOpenPlay(int nChoice)
{
    if (IsWatching())
        return;
    OpenPlayRecord record{};
    record.nChoice = nChoice;
    record.nChair = GetApp()->GetChairNO();
    SendGameRequest(GR_OPEN_PLAY, sizeof record, &record, 0);
}

void CVkBrGameView::SendVoicePhrase(int nPhrase)
{
    if (m_bVoiceLock)
        return;
    if (!IsWatching()) {
        VoiceRecord record{};
        record.nChair = GetApp()->GetChairNO();
        record.nPhrase = nPhrase;
        SendGameRequest(GR_VOICE_PHRASE, sizeof record, &record, 0);
    }
    const ObjectEvent unlock{GetId(), VKBR_EVENT_VOICE_UNLOCK, 0, 0};
    Wait(VOICE_LOCK_MS, &unlock);
    m_bVoiceLock = TRUE;
}

void CVkBrGameView::ToggleVoiceBox()
{
    if (!m_pVoiceBox) {
        CreateVoiceBox();
        if (!m_pVoiceBox || !m_pVoiceButton)
            return;
        const double x = m_pVoiceButton->GetRight() - m_pVoiceBox->GetWidth() / 2;
        const double y = m_pVoiceButton->GetTop() - m_pVoiceBox->GetHeight() / 2 - VOICE_BOX_GAP;
        m_pVoiceBox->MoveTo(x, y);
    }
    if (m_pVoiceBox->IsShown()) {
        m_pVoiceBox->Hide();
    } else {
        SetFocusObject(m_pVoiceBox->GetId());
        m_pVoiceBox->Show();
    }
    m_pVoiceBox->Refresh();
}

void CVkBrGameView::OnTributeShown(DWORD dwRequestId)
{
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        ArrangeChairCards(nChair);
    SortOwnHand(m_nSortKind);
    SendOwnChairRequest(dwRequestId);
}

void CVkBrGameView::BeginCallPhase(const CallRecord* pRecord)
{
    if (!pRecord)
        return;
    const int nChair = pRecord->nChair;
    MoveClockToChair(nChair, GetTableInfo()->Start.nCallWait);
    if (m_pClock) {
        m_pClock->Show();
        m_pClock->Refresh();
    }
    if (nChair == GetApp()->GetChairNO() && !IsWatching()) {
        if (m_pChoiceButtons[1]) {
            m_pChoiceButtons[1]->Enable(FALSE);
            m_pChoiceButtons[1]->Show();
            m_pChoiceButtons[1]->Refresh();
        }
        if (m_pChoiceButtons[0]) {
            m_pChoiceButtons[0]->Show();
            m_pChoiceButtons[0]->Refresh();
        }
        UpdateThrowButton();
        MarkCallableCards();
        ShowGiveWayNotice();
    }
    ShowWaitingText();
}

void CVkBrGameView::GiveWay()
{
    if (IsWatching() || !IsButtonLive(m_pGiveWayButton))
        return;
    HidePlayButtons();
    UnselectAll();
    CardsPass body = BuildPassBody();
    reinterpret_cast<int32_t*>(&body)[GIVE_WAY_WORD] = 1;
    SendPass(body);
}

void CVkBrGameView::ToggleGuessChoices(int nSeat)
{
    if (!IsValidChair(nSeat))
        return;
    for (int i = 1; i < VKBR_SEAT_ICONS; ++i)
        if (GameObject* pMark = m_pSeatIcons[nSeat][i]) {
            if (pMark->IsShown())
                pMark->Hide();
            else
                pMark->Show();
            pMark->Refresh();
        }
}

void CVkBrGameView::ChooseGuess(int nSeat, DWORD dwEventId)
{
    if (!IsValidChair(nSeat))
        return;
    const char* pszImage = dwEventId == VKBR_EVENT_GUESS_LANDLORD ? "icon_老炮_F"
                           : dwEventId == VKBR_EVENT_GUESS_FARMER ? "icon_农民_F"
                                                                  : "icon_问号_F";
    if (auto* pMain = dynamic_cast<Button*>(m_pSeatIcons[nSeat][0])) {
        const ImageRef image = GetImageRef(pszImage, 0);
        pMain->SetImage(&image, FALSE);
        pMain->Refresh();
    }
    for (int i = 1; i < VKBR_SEAT_ICONS; ++i)
        if (GameObject* pMark = m_pSeatIcons[nSeat][i]) {
            pMark->Hide();
            pMark->Refresh();
        }
}

void CVkBrGameView::ResetGuessMarks()
{
    const ImageRef image = GetImageRef("icon_问号_F", 0);
    for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat)
        if (auto* pMain = dynamic_cast<Button*>(m_pSeatIcons[nSeat][0])) {
            pMain->SetImage(&image, FALSE);
            pMain->Refresh();
        }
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
        pBoard->Show();
    }
    pBoard->Refresh();
}

DWORD CVkBrGameView::OnButtonEvent(const ObjectEvent& event)
{
    const DWORD id = event.dwEventId;
    if ((id == TABLE_EVENT_THROW || id == TABLE_EVENT_PASS || id == TABLE_EVENT_HINT) && m_bAutoPlay)
        OnAutoPlayClicked();
    return CCardTableView::OnButtonEvent(event);
}

void CVkBrGameView::StopAutoPass()
{
    StopAction(m_autoPassAction);
    m_autoPassAction = 0;
}

void CVkBrGameView::OnPassClicked()
{
    StopAutoPass();
    CCardTableView::OnPassClicked();
}

void CVkBrGameView::OnAutoPlayClicked()
{
    const int nOwn = GetApp()->GetChairNO();
    if (m_bAutoPlay)
        OnAutoPlayEnded(nOwn);
    else
        OnAutoPlayStarted(nOwn);
}

void CVkBrGameView::OnAutoPlayStarted(int nChair)
{
    CGameApp* pApp = GetApp();
    if (nChair == pApp->GetChairNO() && !pApp->IsLookOn())
        SetAutoPlay(TRUE);
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
        pBoard->ShowAutoPlay(TRUE);
}

void CVkBrGameView::OnAutoPlayEnded(int nChair)
{
    CGameApp* pApp = GetApp();
    if (nChair == pApp->GetChairNO() && !pApp->IsLookOn()) {
        m_dwAutoPlayOffTime = Now();
        SetAutoPlay(FALSE);
    }
    if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
        pBoard->ShowAutoPlay(FALSE);
}

void CVkBrGameView::ResortHand(int nKind)
{
    m_nPickToggle = 0;
    m_nSortKind = nKind;
    for (int i = 0; i < GetCardTotal(); ++i)
        if (CCardSprite* pCard = m_pCards[i])
            pCard->m_bSelected = FALSE;
    SortOwnHand(m_nSortKind);
    PlaySound("snd_sort", 1, nullptr);
}

void CVkBrGameView::SortBySize()
{
    const BOOL bUp = m_nSortKind == SORT_SIZE_UP;
    if (m_pSortButtons[0]) {
        const ImageRef image = GetImageRef(bUp ? "btn_SortSmall" : "btn_SortBig", 0);
        m_pSortButtons[0]->SetImage(&image, FALSE);
        m_pSortButtons[0]->Refresh();
    }
    ResortHand(bUp ? SORT_SIZE_DOWN : SORT_SIZE_UP);
}

void CVkBrGameView::SortByCount() { ResortHand(m_nSortKind == SORT_COUNT_B ? SORT_COUNT_A : SORT_COUNT_B); }

void CVkBrGameView::CloseResultBox()
{
    if (m_pResultBox) {
        m_pResultBox->Hide();
        m_pResultBox->Refresh();
    }
    CGameApp* pApp = GetApp();
    if (pApp->IsGameRunning() || pApp->IsLookOn())
        return;
    if (!pApp->IsMatch())
        OnRoundEnd();
    if (m_pSlogan) {
        m_pSlogan->Show();
        m_pSlogan->Refresh();
    }
}

void CVkBrGameView::OnStartClicked()
{
    if (m_pStartButton)
        m_pStartButton->Hide();
    m_nAutoTickCount = 0;
    CGameApp* pApp = GetApp();
    CGameData* pData = GetGameData();
    if (pData->IsTablePlaying())
        return;
    ClearTable();
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        if (pData->IsChairReady(nChair))
            if (CCardPlayerBoard* pBoard = GetBoardOfChair(nChair))
                pBoard->ShowReady();
    if (m_pSlogan)
        m_pSlogan->Hide();
    CGameConnection* pConnection = pApp->GetConnection();
    std::string strError;
    if (pApp->IsRoomConfigBit6() && pApp->IsRoomConfigBit7()) {
        if (!pConnection || !pConnection->StartWithSilverCheck(strError)) {
            OnRoundEnd();
            return;
        }
    } else if ((!pConnection || !pConnection->StartGame(strError)) && !pApp->IsOfflineTest()) {
        return;
    }
    ResetGuessMarks();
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
