// An idle table where a user sees it: the game's main window on a private Xvfb screen
// with five seated players and a hand, read back with xwd. Every board's plate shows at
// its seat, the own cards show their ivory faces and the other hands their blue backs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/objects/CanvasObject.h"
#include "framework/protocol/ReplayRecords.h"
#include "framework/protocol/TextField.h"
#include "platform/display/DisplayWindows.h"
#include "tests/cardtable/game/TableTestKit.h"
#include "tests/support/XTestScreen.h"

namespace {

using tabletest::TableApp;
using tabletest::TableFixture;
using Rgb = std::array<int, 3>;

class IdleTableXvfbTest : public TableFixture {};

// A screen point with the colour expected there and how near it must come.
struct Probe {
    std::string what;
    POINT at;
    Rgb colour;
    int tolerance;
};

Rgb FromColorRef(COLORREF c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

void SeatEveryone(TableApp& app)
{
    ReplayTableRecord room{};
    room.nChairCount = 5;
    app.SetRoomInfo(room);
    const char* kNames[5] = {"我自己", "东风", "南山", "西湖", "北斗"};
    for (int nChair = 0; nChair < 5; ++nChair) {
        PlayerRecord* pPlayer = app.GetPlayer(nChair);
        pPlayer->nUserID = 3000 + nChair;
        pPlayer->nChairNO = nChair;
        SetFieldText(pPlayer->szUserName, kNames[nChair]);
    }
}

// Ten own cards face up, five closed cards in every other hand, laid out and counted.
void DealHands(CVkBrGameView& view)
{
    int nSprite = 0;
    for (int nChair = 0; nChair < 5; ++nChair) {
        const int nCards = nChair == 0 ? 10 : 5;
        for (int k = 0; k < nCards; ++k) {
            auto* pCard = dynamic_cast<CVkBrCard*>(view.GetCardSprite(nSprite++));
            pCard->m_nChair = nChair;
            pCard->m_nSeat = view.GetSeatOfChair(nChair);
            pCard->m_nState = CARD_STATE_HAND;
            pCard->m_nCardID = nChair == 0 ? 3 + 5 * k : -1;
            pCard->m_bFaceUp = nChair == 0;
            pCard->m_nPosition = k;
            pCard->m_nGroupCount = nCards;
        }
        if (nChair == 0)
            view.SortOwnHand(1);
        else
            view.SortChairCards(nChair);
        view.UpdateHandCount(nChair);
    }
}

TEST_F(IdleTableXvfbTest, FiveBoardsAndAHandOnARealXScreen)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(1280, 900)) << "Xvfb did not start";
    X11LeaksIgnored leaksIgnored;

    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        SeatEveryone(app);
        view.RefreshBoards();
        DealHands(view);
        view.Layout();

        // Screen points of what must show: two fill points of every plate (off its name,
        // portrait and border), the lower middle of the top own card and the middle of
        // every other chair's last card.
        const HWND hwnd = app.Hwnd();
        auto screenPoint = [&](double x, double y) {
            POINT pt{LONG(x), LONG(y)};
            ClientToScreen(hwnd, &pt);
            return pt;
        };
        std::vector<Probe> probes;
        for (int nSeat = 0; nSeat < 5; ++nSeat) {
            CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(nSeat);
            ASSERT_TRUE(pBoard->IsShown()) << nSeat;
            CanvasObject* pPlate = pBoard->GetNamePlate();
            const int w = pPlate->GetCanvasWidth();
            const Rgb fill = FromColorRef(pPlate->GetPixelColor(w / 2, 8));
            const bool bTurned = nSeat == 1 || nSeat == 4;
            for (int side : {-1, 1}) {
                const double dx = bTurned ? 14.0 * side : 0.0;
                const double dy = bTurned ? 0.0 : 14.0 * side;
                probes.push_back({"plate of seat " + std::to_string(nSeat),
                                  screenPoint(pBoard->GetX() + dx, pBoard->GetY() + dy), fill, 40});
            }
        }
        CCardSprite* pTop = nullptr;
        std::vector<CCardSprite*> lastOfChair(5, nullptr);
        for (int i = 0; i < view.GetCardTotal(); ++i) {
            CCardSprite* pCard = view.GetCardSprite(i);
            if (pCard->m_nState != CARD_STATE_HAND)
                continue;
            CCardSprite*& pLast = lastOfChair[pCard->m_nChair];
            if (!pLast || pCard->GetDepth() > pLast->GetDepth())
                pLast = pCard;
        }
        pTop = lastOfChair[0];
        ASSERT_NE(pTop, nullptr);
        probes.push_back({"own card face", screenPoint(pTop->GetX(), pTop->GetBottom() - 4), {0xF5, 0xF0, 0xE0}, 40});
        for (int nChair = 1; nChair < 5; ++nChair) {
            ASSERT_NE(lastOfChair[nChair], nullptr) << nChair;
            probes.push_back({"back of chair " + std::to_string(nChair),
                              screenPoint(lastOfChair[nChair]->GetX(), lastOfChair[nChair]->GetY()),
                              {},
                              -1});
        }
        auto matches = [&](const XScreenshot& shot, const Probe& p) {
            const Rgb c = shot.Rgb(p.at.x, p.at.y);
            if (p.tolerance < 0)
                return c[2] > c[0] + 60; // a blue back
            if (p.what == "own card face")
                return c[0] + c[1] + c[2] > 3 * 200;
            return RgbNear(c, p.colour, p.tolerance);
        };

        auto inside = [](const XScreenshot& shot, const Probe& p) {
            return p.at.x >= 0 && p.at.y >= 0 && p.at.x < shot.Width() && p.at.y < shot.Height();
        };
        const std::optional<XScreenshot> shot = screen.WaitForShot(
            [&](const XScreenshot& shown) {
                for (const Probe& p : probes)
                    if (!inside(shown, p) || !matches(shown, p))
                        return false;
                return true;
            },
            {.pump = true, .step = [] { EngineUiClock().Advance(20); }, .seconds = 10});
        if (shot)
            return;
        // What the screen showed instead, probe by probe.
        ADD_FAILURE() << "the idle table never showed on the screen";
        ASSERT_TRUE(screen.LastMiss()) << "xwd gave no screenshot to read";
        const XScreenshot& seen = *screen.LastMiss();
        for (const Probe& p : probes) {
            ASSERT_TRUE(inside(seen, p)) << p.what;
            const Rgb c = seen.Rgb(p.at.x, p.at.y);
            EXPECT_TRUE(matches(seen, p))
                << p.what << " at " << p.at.x << "," << p.at.y << ": " << c[0] << "," << c[1] << "," << c[2];
        }
    });
}

} // namespace
