// The typed chat commands: fixed words that show samples on the table, start its
// animations, flip a flag or send one request. The server trusts none of what they send.

#include <cstdlib>
#include <cstring>
#include <string>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "engine/util/FormatText.h"
#include "framework/app/MarkupText.h"
#include "framework/panels/SystemLayer.h"
#include "framework/protocol/RoomRecords.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

namespace {

constexpr COLORREF COLOUR_RED = 0xFF;
constexpr COLORREF COLOUR_BLUE = 0xFF0000;
constexpr COLORREF COLOUR_OWN = 0x1717AB;
constexpr COLORREF COLOUR_OTHER = 0x404040;
constexpr DWORD GR_GAME_WIN_SAMPLE = 19840331;
constexpr int SAMPLE_NAME_COLUMN = 36;
constexpr int SAMPLE_CHAIRS = 4;
constexpr int SAMPLE_WATCHED_CARDS = 27;
constexpr int SAMPLE_WATCHED_CARD = 45;
constexpr int SAMPLE_CHAT_TEXT_AT = 48;
constexpr int SAMPLE_CHAT_RECORD = 128;
constexpr int SAMPLE_CLOCK_SECONDS = 30;
constexpr int32_t SAMPLE_PLACES[VKBR_CHAIRS] = {3, 1, 4, 2, 5};
// The commands that act on the main game view; without one they are still consumed.
constexpr const char* VIEW_COMMANDS[] = {"/pgl",      "/gamewin",   "/tempgamewin", "/test",
                                         "/DealCard", "/MoveClock", "/ShowSystem",  "/ReMindPass",
                                         "/AutoPlay", "/FreshCard", "/GameWin"};

bool IsViewCommand(const std::string& line)
{
    for (const char* pszWord : VIEW_COMMANDS)
        if (line == pszWord)
            return true;
    return false;
}

int SampleDiff() { return std::rand() % 1000 - 500; }

void AddTrusteeWarnings(CGameApp& app)
{
    app.AddChatText(
        FormatText("<size=16><c=%d>【警告】您已经托管出牌<><size=16><c=%d>%d<><size=16><c=%d>次，再托管出牌<>"
                   "<size=16><c=%d>%d<><size=16><c=%d>次将独自承担扣分。<><>\r\n",
                   COLOUR_RED, COLOUR_BLUE, 8, COLOUR_RED, COLOUR_BLUE, 5, COLOUR_RED)
            .c_str());
    app.AddChatText(FormatText("<size=16><c=%d>【警告】您已经托管出牌超过<><size=16><c=%d>%d<><size=16><c=%d>次，"
                               "将独自承担输局扣分。<>\r\n",
                               COLOUR_RED, COLOUR_BLUE, 10, COLOUR_RED)
                        .c_str());
}

void AddSampleSummary(CGameApp& app)
{
    app.AddChatText(FormatText("<c=%d><size=16>===[本局结束]===\r\n", COLOUR_OWN).c_str());
    app.AddChatText(FormatText("\r\n<c=%d><size=16>淘汰赛第%s轮\r\n", COLOUR_RED, "三").c_str());
    app.AddChatText(FormatText("\r\n<c=%d><size=16><第%d桌,第%d局>\r\n", COLOUR_BLUE, 2, 3).c_str());
    app.AddChatText(FormatText("<c=%d><size=16>===[本局结束]===\r\n", COLOUR_OWN).c_str());
    for (int nChair = 0; nChair < SAMPLE_CHAIRS; ++nChair) {
        const int nScore = 10000 - std::rand() % 20000;
        const COLORREF colour = nChair == app.GetChairNO() ? COLOUR_OWN : COLOUR_OTHER;
        const std::string name = FormatText("<c=%d>[%s]", colour, EscapeMarkup(app.GetChairUserName(nChair)).c_str());
        app.AddChatText(name.c_str());
        for (int n = static_cast<int>(name.size()); n < SAMPLE_NAME_COLUMN; ++n)
            app.AddChatText(" ");
        const char* pszScore = nScore < 0                   ? "<c=%d>%d分\r\n"
                               : nChair == app.GetChairNO() ? "<c=%d>+%d分\r\n"
                                                            : "<c=%d> %d分\r\n";
        app.AddChatText(FormatText(pszScore, colour, nScore).c_str());
    }
    app.AddChatText("\r\n");

    BYTE record[SAMPLE_CHAT_RECORD] = {};
    const int32_t nSpeaker = app.GetChairUserID(std::rand() % 3 + 1);
    std::memcpy(record, &nSpeaker, sizeof nSpeaker);
    const char szText[] = "打好牌才是关键，什么都是浮云";
    std::memcpy(record + SAMPLE_CHAT_TEXT_AT, szText, sizeof szText);
    if (GameObject* pLayer = app.GetSubSystem())
        pLayer->OnEvent(ObjectEvent{0, EVENT_SIDE_CHAT_RECEIVED, reinterpret_cast<EngineParam>(record),
                                    static_cast<EngineParam>(sizeof record)});
}

void ShowSampleResult(CVkBrGameData& data, CVkBrGameView& view, int nEndFlag)
{
    VkBrGameResult* pResult = data.GetGameDataBlock();
    TableInfo* pTable = data.GetTableInfo();
    if (!pResult || !pTable)
        return;
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
        pResult->Base.nScoreDiffs[nChair] = SampleDiff();
        pResult->Base.nDepositDiffs[nChair] = SampleDiff();
    }
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
        pResult->nPlace[nChair] = SAMPLE_PLACES[nChair];
    pResult->nEndFlag = nEndFlag;
    for (int32_t& nFlag : pResult->nMenFlag)
        nFlag = 1;
    pTable->Start.nPlayMode = 1;
    const int nLandlord = pTable->Start.nLandlordChair;
    if (nLandlord >= 0 && nLandlord < VKBR_CHAIRS)
        pResult->nResult[nLandlord] = 1;
    pResult->Base.nRelationMode = 1; // the result kind
    view.ShowRoundSummary();
}

} // namespace

BOOL CVkBrApp::OnChatCommand(LPCSTR lpszLine)
{
    if (!lpszLine)
        return FALSE;
    const std::string line = lpszLine;
    auto* pView = dynamic_cast<CVkBrGameView*>(GetGameView());
    if (line == "/QuitGame") {
        PostMessageA(GetMainWindowHandle(), WM_QUIT, 0, 0);
        return TRUE;
    }
    if (line == "/offtest") {
        AddChatText(FormatText(" <z=lx网上充值,%d> \r\n", 3).c_str());
        return TRUE;
    }
    if (line == "/zlc") {
        AddTrusteeWarnings(*this);
        return TRUE;
    }
    if (line == "/chat") {
        AddSampleSummary(*this);
        return TRUE;
    }
    if (line == "/FreshRankList") {
        SortMatchRanking();
        return TRUE;
    }
    if (line == "/cardmaster") {
        SetHallFlags(GetHallFlags() | HALL_FLAG_40000);
        if (pView)
            pView->ShowActionButtons(TRUE);
        return FALSE;
    }
    if (!pView)
        return IsViewCommand(line);
    if (line == "/pgl") {
        WatchedCardsNotice sample{};
        sample.nCount = SAMPLE_WATCHED_CARDS;
        for (int i = 0; i < UNITE_CARD_MAX; ++i)
            sample.nCards[i] = i < SAMPLE_WATCHED_CARDS ? SAMPLE_WATCHED_CARD : -1;
        pView->OnShowWatchedCards(sample);
    } else if (line == "/gamewin" || line == "/tempgamewin") {
        ShowSampleResult(m_data, *pView, line == "/gamewin" ? 1 : 0);
    } else if (line == "/test") {
        int32_t request[8] = {13, 0, 0, 3, 0, 0, 0, 0};
        pView->ShowSeeCardsRequest(request[0], reinterpret_cast<const BYTE*>(request), sizeof request);
    } else if (line == "/DealCard") {
        pView->ResetCards();
        pView->StartDealing();
    } else if (line == "/MoveClock") {
        pView->SetTurnChair(std::rand() % 4, SAMPLE_CLOCK_SECONDS);
    } else if (line == "/ShowSystem") {
        pView->ShowSystemNote(TRUE);
    } else if (line == "/ReMindPass") {
        pView->ShowNoBiggerCards();
    } else if (line == "/AutoPlay") {
        pView->ToggleAutoPlayFlag();
    } else if (line == "/FreshCard") {
        for (int i = 0; i < CARD_SPRITE_COUNT; ++i)
            if (CCardSprite* pCard = pView->GetCardSprite(i))
                pCard->Redraw();
    } else if (line == "/GameWin") {
        pView->PostGameRequest(GR_GAME_WIN_SAMPLE, 0, nullptr);
    } else {
        return FALSE;
    }
    return TRUE;
}
