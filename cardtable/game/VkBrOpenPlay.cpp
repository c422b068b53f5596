// The game view's open or dark play: the prompt to the ally and its request, the choice
// shown with its roles, and the roles and guess marks on the boards.

#include "cardtable/game/PhaseRecords.h"
#include "cardtable/game/PhaseState.h"
#include "cardtable/game/ShownControls.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "rules/GameTable.h"

namespace {

constexpr DWORD kOpenCardShownMs = 2000;
// The decision buttons: the pair with an ally, then the pair of the landlord alone.
constexpr int kFirstPair = 2;
constexpr int kAlonePair = 4;
constexpr int kMarkGap = 30;
void ShowPair(Button* const* pPair, BOOL bShow)
{
    for (int i = 0; i < 2; ++i)
        ShowNow(pPair[i], bShow);
}

} // namespace

void CVkBrGameView::AskOpenPlay()
{
    CGameData* pData = GetGameData();
    const TableInfo* pTable = GetTableInfo();
    if (!pData || !pTable)
        return;
    pData->SetTableStatus(TS_PLAYING | TS_WAITING_OPEN_CHOICE);
    ShowWaitingText();
    if (IsWatching()) {
        if (m_pClock) {
            m_pClock->Hide();
            m_pClock->Refresh();
        }
        return;
    }
    const int nAlly = pTable->Start.nAllyChair;
    MoveClockToChair(nAlly, pTable->Start.nMingAnWait);
    if (m_pClock) {
        m_pClock->Show();
        m_pClock->Refresh();
    }
    if (nAlly == GetApp()->GetChairNO())
        ShowPair(&m_pChoiceButtons[nAlly == pTable->Start.nLandlordChair ? kAlonePair : kFirstPair], TRUE);
}

void CVkBrGameView::OnOpenPlay(const OpenPlayRecord& record)
{
    TableInfo* pTable = GetTableInfo();
    // A chooser or a landlord outside the table changes nothing.
    if (!pTable || !ApplyOpenPlay(*pTable, record))
        return;
    const bool bOpen = record.nChoice == PLAY_OPEN;
    const int nLandlord = pTable->Start.nLandlordChair;
    if (bOpen) {
        RestartSound("Snd_LaoPao", &m_dwLaoPaoSound);
        m_bOpenPlay = TRUE;
        ShowGameInfoBox();
        AddChat(OpenPlayLine(GetApp()->GetChairUserName(record.nChair)));
    }
    UpdateRoleIcons();
    if (record.nChoice > 0) {
        ShowPair(&m_pChoiceButtons[kFirstPair], FALSE);
        ShowPair(&m_pChoiceButtons[kAlonePair], FALSE);
    }
    if (m_pClock) {
        m_pClock->Hide();
        m_pClock->Refresh();
    }
    HideWaitingText();
    if (CGameData* pData = GetGameData())
        pData->SetCurrentChair(nLandlord);

    BeginGroup();
    if (bOpen) {
        ShowOpenPlayCard(record.nChair);
        NextGroup();
        const ObjectEvent hide{GetId(), VKBR_EVENT_EXTRA_CARDS_DONE, 0, 0};
        Wait(kOpenCardShownMs, &hide);
    }
    NextGroup();
    const ObjectEvent restore{GetId(), VKBR_EVENT_RESTORE_TABLE, 0, 0};
    Wait(0, &restore);
    EndGroup();
}

void CVkBrGameView::ShowOpenPlayCard(int nChair)
{
    CCardSprite* pCard = m_pExtraCards[0];
    if (!pCard)
        return;
    for (int i = 1; i < VKBR_EXTRA_CARDS; ++i)
        if (m_pExtraCards[i]) {
            m_pExtraCards[i]->Hide();
            m_pExtraCards[i]->Refresh();
        }
    pCard->UpdateSizeMode();
    pCard->m_nChair = nChair;
    pCard->m_nSeat = GetSeatOfChair(nChair);
    pCard->m_nCardID = GetTableInfo()->Start.nSpecialCard;
    pCard->m_bFaceUp = TRUE;
    pCard->m_nState = CARD_STATE_THROWN;
    pCard->m_nPosition = 0;
    pCard->m_nGroupCount = 1;
    pCard->Redraw();
}

void CVkBrGameView::UpdateRoleIcons()
{
    PlaceGuessMarks();
    const TableInfo* pTable = GetTableInfo();
    CGameApp* pApp = GetApp();
    if (!pTable || !pApp)
        return;
    const int nOwnChair = pApp->GetChairNO();
    const int nCalled = pTable->Start.nSpecialCard;
    bool bOwnHoldsCalled = false;
    for (CCardSprite* pCard : m_pCards)
        bOwnHoldsCalled = bOwnHoldsCalled ||
                          (pCard && pCard->m_nChair == nOwnChair && IsCardID(nCalled) && pCard->m_nCardID == nCalled);
    SeenRoles(*pTable, nOwnChair, bOwnHoldsCalled, m_nSeenRoles);

    auto showMarks = [this](int nSeat, int nShown) {
        for (int i = 0; i < VKBR_SEAT_ICONS; ++i)
            if (Button* pMark = GetSeatIcon(nSeat, i)) {
                if (i < nShown)
                    pMark->Show();
                else
                    pMark->Hide();
                pMark->Refresh();
            }
    };
    for (int c = 0; c < VKBR_CHAIRS; ++c) {
        auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(c));
        const int nSeat = GetSeatOfChair(c);
        const int nRole = m_nSeenRoles[c];
        if (!pBoard)
            continue;
        if (nRole <= 0) {
            pBoard->SetRole(FALSE, 0);
            continue;
        }
        pBoard->SetRole(TRUE, nRole);
        if (nRole == ROLE_LANDLORD || nRole == ROLE_ALLY) {
            RefreshBoard(c, 1);
            showMarks(nSeat, 0);
        } else {
            showMarks(nSeat, nRole == ROLE_HIDDEN && nSeat != 0 ? 1 : 0);
        }
    }
    if (IsWatching()) {
        for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat)
            showMarks(nSeat, 0);
        return;
    }
    if (nOwnChair == pTable->Start.nLandlordChair || !IsChairNO(nOwnChair))
        return;
    auto* pOwn = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nOwnChair));
    if (!pOwn)
        return;
    if (bOwnHoldsCalled) {
        pOwn->SetRole(TRUE, ROLE_ALLY);
        RefreshBoard(nOwnChair, 1);
    } else {
        pOwn->SetRole(TRUE, ROLE_OTHER);
    }
}

void CVkBrGameView::PlaceGuessMarks()
{
    for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat)
        for (int i = 0; i < VKBR_SEAT_ICONS; ++i)
            if (!GetSeatIcon(nSeat, i))
                return;
    for (int c = 0; c < VKBR_CHAIRS; ++c) {
        const int nSeat = GetSeatOfChair(c);
        auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(c));
        PictureObject* pIcon = pBoard ? pBoard->GetRoleIcon() : nullptr;
        if (!pIcon || nSeat < 0)
            continue;
        const int x = static_cast<int>(pIcon->GetX());
        const int y = static_cast<int>(pIcon->GetY());
        for (int i = 0; i < VKBR_SEAT_ICONS; ++i) {
            Button* pMark = GetSeatIcon(nSeat, i);
            const int d = kMarkGap * i;
            switch (nSeat) {
            case 1:
                pMark->MoveTo(x, y - d);
                pMark->SetAngle(270.0);
                break;
            case 4:
                pMark->MoveTo(x, y + d);
                pMark->SetAngle(90.0);
                break;
            default:
                pMark->MoveTo(x - d, y);
                pMark->SetAngle(0.0);
                break;
            }
            pMark->Refresh();
        }
    }
}

void CVkBrGameView::SendOpenPlay(int nChoice)
{
    if (IsWatching())
        return;
    OpenPlayRecord record{};
    record.nChoice = nChoice;
    record.nChair = GetApp()->GetChairNO();
    PostGameRequest(GR_OPEN_PLAY, sizeof record, &record);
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
