/*
 * Puts a card table into a known state for tests and lets simulated time pass over it. WithFlow
 * builds the application and its view on the engine's UI thread and hands both to a test body.
 * Inside that body, SetOwnHand and OwnTurnAfter write sprites and table data directly, without a
 * notification, and Advance then lets timers and posted messages take effect.
 */
#include "tests/cardtable/game/TableFlowKit.h"

#include <algorithm>
#include <iterator>

#include "cardtable/cardgame/CardSprite.h"
#include "platform/win/Windows.h"
#include "rules/VkBrTable.h"

namespace flowtest {

void Advance(DWORD ms)
{
    // Single steps let messages raised by one tick be handled before the next tick. With ms at 0
    // nothing is pumped.
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void SetOwnHand(CVkBrGameView& view, int nChair, const std::vector<int32_t>& ids)
{
    int i = 0;
    for (int k = 0; k < CARD_SPRITE_COUNT; ++k) {
        CCardSprite* card = view.GetCardSprite(k);
        // Resetting comes before the skip, so a shorter hand leaves no card of an earlier one:
        // three ids fill sprites 0 to 2 at positions 0 to 2.
        card->Reset();
        if (k >= static_cast<int>(ids.size()))
            continue;
        card->m_nCardID = ids[static_cast<size_t>(i)];
        card->m_nChair = nChair;
        card->m_nSeat = 0;
        card->m_nState = CARD_STATE_HAND;
        card->m_nPosition = i++;
        card->m_bFaceUp = TRUE;
        card->m_bSelected = FALSE;
    }
}

void OwnTurnAfter(FlowApp& app, CVkBrGameView& view, int nThrower, const std::vector<int32_t>& last)
{
    TableInfo& info = Table(app);
    const int nOwn = app.GetChairNO();
    info.Start.dwStatus = STATUS_THROWING;
    info.Start.nCurrentChair = nOwn;
    info.Start.nSpecialCard = 215;
    for (int c = 0; c < 5; ++c)
        info.Start.nChairRole[c] = ROLE_OTHER;
    // With chair 2 as landlord, a throw by chair 2 comes from the other side and one by chair 3
    // from the own side.
    info.Start.nChairRole[2] = ROLE_LANDLORD;
    info.nLastThrowChair = nThrower;
    info.LastUnite = CardUnite{};
    // Value-initialising leaves zeros, but an empty entry is -1.
    std::fill(std::begin(info.LastUnite.nCardIDs), std::end(info.LastUnite.nCardIDs), -1);
    if (last.size()) {
        // The server's reading of the throw, as its notification carries it.
        int32_t ids[UNITE_CARD_MAX];
        std::fill(std::begin(ids), std::end(ids), -1);
        std::copy(last.begin(), last.end(), ids);
        UniteDetails details{};
        GetVkBrTable().SetTableInfo(&info);
        EXPECT_TRUE(GetVkBrTable().GetUniteDetails(ids, UNITE_CARD_MAX, &details, 1));
        GetVkBrTable().PickStrongestUnite(&details);
        // The strongest reading is taken from entry 0, so the pick must run first.
        info.LastUnite = details.uniteCards[0];
    }
    view.CheckOwnTurn();
}

void FlowFixture::WithFlow(const std::function<void(FlowApp&, CVkBrGameView&)>& body)
{
    // A failed ASSERT leaves only this lambda: body is skipped, and the calling test carries on
    // after WithFlow.
    EXPECT_EQ(0, RunEngineUi([&] {
                  qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
                  FlowApp app;
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  app.SetReplayMode(FALSE);
                  auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
                  ASSERT_NE(view, nullptr);
                  app.SetTableChairs(5);
                  view->SetRect(tabletest::ModeRect(3));
                  body(app, *view);
                  // The window goes while app, declared in this scope, is still alive.
                  DestroyWindow(app.Hwnd());
              }));
}

} // namespace flowtest
