#include "cardtable/game/VkBrGameView.h"

#include <algorithm>

#include "cardtable/game/GameSetBoard.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/PictureObject.h"
#include "framework/replay/ReplayPanel.h"
#include "platform/display/Cursor.h"
#include "platform/win/CommandLine.h"

namespace {

constexpr double DEPTH_NOTICE = 52000.0;
constexpr double DEPTH_BUTTON = 10000.0;
// Clicks count only on opaque pixels of a button's image.
constexpr DWORD PICTURE_OPAQUE_HIT = 0x4;

struct TableButton {
    const char* pszSkin;
    DWORD dwEvent;
    const char* pszTip;
    BOOL bHandCursor;
};

constexpr TableButton kSeatIcons[VKBR_SEAT_ICONS] = {
    {"icon_问号_F", VKBR_EVENT_GUESS_MARK, nullptr, TRUE},
    {"icon_农民_F", VKBR_EVENT_GUESS_FARMER, nullptr, TRUE},
    {"icon_老炮_F", VKBR_EVENT_GUESS_LANDLORD, nullptr, TRUE},
    {"icon_问号_F", VKBR_EVENT_GUESS_UNKNOWN, nullptr, TRUE},
};

} // namespace

CVkBrGameView::CVkBrGameView()
{
    m_nBoardCount = VKBR_CHAIRS;
    std::fill(std::begin(m_nLastHintCards), std::end(m_nLastHintCards), -1);
}

CVkBrConnection* CVkBrGameView::GetVkBrConnection()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    return pApp ? pApp->GetVkBrConnection() : nullptr;
}

CVkBrGameView::~CVkBrGameView()
{
    if (CVkBrApp* pApp = CVkBrApp::Current())
        pApp->nSortType = m_nSortKind;
}

void CVkBrGameView::Create()
{
    CreateClock();
    CreateDecorations();
    CreateInputHooks();
    CreatePlayerBoards(VKBR_CHAIRS);
    CreateCards();
    CreateButtons();
    CGameData* pData = GetGameData();
    if (pData && !pData->IsTablePlaying())
        ResetCards();
    m_hHandCursor = LoadCursor(nullptr, IDC_HAND);
    m_hArrowCursor = LoadCursor(nullptr, IDC_ARROW);
    m_nSortKind = 1;
    ApplySoundSetting();
    CreateRecorder();
    LoadCommandLineReplay();
}

void CVkBrGameView::LoadCommandLineReplay()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    CReplayPanel* pRecorder = GetRecorder();
    if (!pApp || !pApp->IsReplayMode() || !pRecorder)
        return;
    const std::string strFile = CCardGameApp::ReplayArgument(GetCommandLineA());
    if (!strFile.empty())
        pRecorder->LoadFile(strFile.c_str());
}

void CVkBrGameView::Startup() { RebindOwnBoard(); }

void CVkBrGameView::CreatePlayerBoards(int nCount)
{
    m_nBoardCount = std::clamp(nCount, 0, BOARD_SLOTS);
    for (int nChair = 0; nChair < m_nBoardCount; ++nChair) {
        const int nSeat = GetSeatOfChair(nChair);
        if (nSeat < 0 || nSeat >= BOARD_SLOTS)
            continue;
        auto* pBoard = new CVkBrPlayerBoard;
        m_pBoards[nSeat] = pBoard;
        AddToScene(pBoard);
        pBoard->CreateBoard(nSeat);
    }
}

void CVkBrGameView::CreateCards()
{
    auto make = [this] {
        auto* pCard = new CVkBrCard;
        AddToScene(pCard);
        pCard->Hide();
        pCard->Refresh();
        return pCard;
    };
    for (CCardSprite*& pCard : m_pCards)
        pCard = make();
    for (CCardSprite*& pCard : m_pExtraCards)
        pCard = make();
}

void CVkBrGameView::CreateButtons()
{
    const TableButton kButtons[] = {
        {"btn_StartGame", TABLE_EVENT_START, nullptr, TRUE},
        {"btnThrow", TABLE_EVENT_THROW, nullptr, TRUE},
        {"btnPass", TABLE_EVENT_PASS, nullptr, TRUE},
        {"btnRemaind", TABLE_EVENT_HINT, nullptr, TRUE},
        {"Btn_让牌", VKBR_EVENT_GIVE_WAY, nullptr, TRUE},
        {"btn_SortBig", TABLE_EVENT_SORT_SIZE, "大小排序", TRUE},
        {"btn_SortType", TABLE_EVENT_SORT_COUNT, "张数排序", TRUE},
        {"托管", TABLE_EVENT_TRUSTEE, "托管", TRUE},
        {"btn_CheckResult", TABLE_EVENT_CHECK_RESULT, nullptr, TRUE},
        {"btn_AskCardView", TABLE_EVENT_ASK_CARDS, nullptr, FALSE},
        {"让位", VKBR_EVENT_YIELD, nullptr, TRUE},
        {"Btn_找盟友", VKBR_EVENT_FIND_ALLY, nullptr, TRUE},
        {"Btn_明打", VKBR_EVENT_OPEN_PLAY, nullptr, TRUE},
        {"Btn_暗打", VKBR_EVENT_DARK_PLAY, nullptr, TRUE},
        {"Btn_明打", VKBR_EVENT_OPEN_PLAY_ALONE, nullptr, TRUE},
        {"Btn_暗打", VKBR_EVENT_DARK_PLAY_ALONE, nullptr, TRUE},
        {"语音", VKBR_EVENT_VOICE_BUTTON, nullptr, TRUE},
        {"Btn_Rule", VKBR_EVENT_RULES, nullptr, TRUE},
    };
    Button** const kStored[] = {
        &m_pStartButton,      &m_pThrowButton,      &m_pPassButton,       &m_pHintButton,        &m_pGiveWayButton,
        &m_pSortButtons[0],   &m_pSortButtons[1],   &m_pAutoPlayButton,   &m_pCheckResultButton, &m_pAskCardsButton,
        &m_pChoiceButtons[0], &m_pChoiceButtons[1], &m_pChoiceButtons[2], &m_pChoiceButtons[3],  &m_pChoiceButtons[4],
        &m_pChoiceButtons[5], &m_pVoiceButton,      &m_pRulesButton,
    };
    static_assert(std::size(kButtons) == std::size(kStored));
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const TableButton& spec = kButtons[i];
        const ObjectEvent click{GetId(), spec.dwEvent, 0, 0};
        *kStored[i] = CreateButton(spec.pszSkin, click, spec.pszTip, spec.bHandCursor, 0, PICTURE_OPAQUE_HIT);
    }
    for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat) {
        for (int i = 0; i < VKBR_SEAT_ICONS; ++i) {
            const TableButton& spec = kSeatIcons[i];
            const ObjectEvent click{GetId(), spec.dwEvent, static_cast<EngineParam>(nSeat), 0};
            Button* pIcon = CreateButton(spec.pszSkin, click, nullptr, spec.bHandCursor, 0, PICTURE_OPAQUE_HIT);
            pIcon->SetDepth(DEPTH_BUTTON);
            m_pSeatIcons[nSeat][i] = pIcon;
        }
    }
}

void CVkBrGameView::CreateDecorations()
{
    CCardTableView::CreateDecorations();
    m_pSettingsBoard = new CGameSetBoard;
    AddToScene(m_pSettingsBoard);
    m_pSlogan = CreatePicture(GetImageRef("slogan", 0));
    m_pSlogan->Hide();
    m_pWaitingPicture = CreatePicture(GetImageRef("等待地主叫盟友", 0));
    m_pWaitingPicture->SetDepth(DEPTH_NOTICE);
    m_pWaitingPicture->Hide();
    m_pGiveWayNotice = CreatePicture(GetImageRef("贴2让位", 0));
    m_pGiveWayNotice->SetDepth(DEPTH_NOTICE);
    m_pGiveWayNotice->Hide();
}

//---- Table state ----

CGameData* CVkBrGameView::GetGameData()
{
    CGameApp* pApp = GetApp();
    return pApp ? pApp->GetGameData() : nullptr;
}

TableInfo* CVkBrGameView::GetTableInfo()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    return pApp ? pApp->GetVkBrGameData().GetViewTableInfo() : nullptr;
}

int32_t* CVkBrGameView::GetLastThrow()
{
    TableInfo* pInfo = GetTableInfo();
    return pInfo ? &pInfo->nLastThrowChair : nullptr;
}

ChairTimes* CVkBrGameView::GetChairInfo(int nChair)
{
    TableInfo* pInfo = GetTableInfo();
    if (!pInfo || nChair < 0 || nChair >= VKBR_CHAIRS)
        return nullptr;
    return &pInfo->chairTimes[nChair];
}

ChairTimes* CVkBrGameView::GetChairInfoEx(int nChair) { return GetChairInfo(nChair); }

//---- Parts ----

CVkBrPlayerBoard* CVkBrGameView::GetVkBrBoard(int nSeat) const
{
    return static_cast<CVkBrPlayerBoard*>(GetBoard(nSeat));
}

Button* CVkBrGameView::GetChoiceButton(int nIndex) const
{
    return nIndex >= 0 && nIndex < VKBR_CHOICE_BUTTONS ? m_pChoiceButtons[nIndex] : nullptr;
}

Button* CVkBrGameView::GetSeatIcon(int nSeat, int nIcon) const
{
    if (nSeat < 0 || nSeat >= VKBR_CHAIRS || nIcon < 0 || nIcon >= VKBR_SEAT_ICONS)
        return nullptr;
    return m_pSeatIcons[nSeat][nIcon];
}

CCardSprite* CVkBrGameView::GetExtraCard(int nIndex) const
{
    return nIndex >= 0 && nIndex < VKBR_EXTRA_CARDS ? m_pExtraCards[nIndex] : nullptr;
}
