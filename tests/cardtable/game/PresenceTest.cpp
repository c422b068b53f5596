// Presence notices through the game's sink: start notices, drops and returns with their
// chat lines, board marks and clock, trustee relays on the boards, a character change,
// and the notices whose chair or body does not fit.

#include <gtest/gtest.h>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "framework/protocol/TableNotices.h"
#include "tests/cardtable/game/NoticeTestKit.h"

namespace {

using noticetest::Bytes;
using noticetest::NoticeApp;
using noticetest::Words;

constexpr const char* kBack = " <z=lx系统通知> <c=16150832>丁重新回到了游戏!\r\n";
constexpr const char* kDropped = " <z=lx系统通知> <c=4953725>丁掉线了!\r\n";

class PresenceTest : public noticetest::NoticeFixture {};

bool ReadyShown(CVkBrGameView& view, int nChair)
{
    PictureObject* pTip = view.GetBoardOfChair(nChair)->GetTipPicture();
    return pTip && pTip->IsShown();
}

// The board's status picture shows the image.
bool StatusShows(CVkBrGameView& view, int nChair, const char* pszImage)
{
    PictureObject* pStatus = view.GetBoardOfChair(nChair)->GetStatusPicture();
    return pStatus->IsShown() && pStatus->GetSprite()->GetRecord() == view.GetImageRef(pszImage, 0).record;
}

TEST_F(PresenceTest, StartNotices)
{
    const struct {
        const char* what;
        int nChair;
        BOOL bMatch;
        std::vector<std::string> lines;
        bool bReady;
    } cases[] = {
        {"another chair", 1, FALSE, {"<c=8421504> 乙 已经开始\r\n"}, true},
        {"the own chair", 0, FALSE, {}, true},
        {"match mode", 1, TRUE, {}, false},
        {"chair 5", 5, FALSE, {}, false},
        {"chair -1", -1, FALSE, {}, false},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            app.bMatch = c.bMatch;
            app.Dispatch(NOTIFY_PLAYER_STARTED, Words({1000 + c.nChair, 0, 0, c.nChair}));
            EXPECT_EQ(app.lines, c.lines) << c.what;
            for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
                EXPECT_EQ(ReadyShown(view, nChair), c.bReady && nChair == c.nChair) << c.what << " " << nChair;
        });
    }
}

TEST_F(PresenceTest, ADroppedPlayerIsMarkedUntilHeComesBack)
{
    WithTable([](NoticeApp& app, CVkBrGameView& view) {
        view.Layout();
        auto* pInfo = view.GetTableInfo();
        pInfo->Start.nCurrentChair = 3;
        pInfo->chairTimes[3].nTurnSeconds = 17;
        view.GetClock()->Hide();

        app.Relay(19840324, Words({3}));
        EXPECT_TRUE(app.lines.empty()) << "no offline mark: the return writes nothing";
        EXPECT_FALSE(view.GetClock()->IsShown());

        app.Dispatch(NOTIFY_PLAYER_OFFLINE, Words({1003}));
        EXPECT_EQ(app.lines, std::vector<std::string>{kDropped});
        EXPECT_TRUE(view.GetBoardOfChair(3)->IsOffline());
        EXPECT_TRUE(StatusShows(view, 3, "animation_Offline"));

        app.lines.clear();
        app.Relay(19840324, Words({3}));
        EXPECT_EQ(app.lines, std::vector<std::string>{kBack});
        EXPECT_FALSE(view.GetBoardOfChair(3)->IsOffline());
        EXPECT_TRUE(view.GetClock()->IsShown());
        EXPECT_EQ(view.GetClock()->GetValue(), 17) << "the current chair's seconds";
    });
}

TEST_F(PresenceTest, DropsOfTheOwnChairOrOfNoPlayer)
{
    WithTable([](NoticeApp& app, CVkBrGameView& view) {
        app.Dispatch(NOTIFY_PLAYER_OFFLINE, Words({1000}));
        ASSERT_EQ(app.connection.sent.size(), 1u);
        EXPECT_EQ(app.connection.sent[0].dwId, 19840325u);
        EXPECT_TRUE(app.connection.sent[0].bRelayed);
        EXPECT_TRUE(app.connection.sent[0].body.empty());
        EXPECT_FALSE(view.GetBoardOfChair(0)->IsOffline());

        app.Watch(5000, 1, "看客");
        app.Dispatch(NOTIFY_PLAYER_OFFLINE, Words({5000}));
        app.Dispatch(NOTIFY_PLAYER_OFFLINE, Words({4242}));
        EXPECT_TRUE(app.lines.empty());
        EXPECT_EQ(app.connection.sent.size(), 1u);
    });
}

TEST_F(PresenceTest, TrusteeRelaysMarkTheBoards)
{
    WithTable([](NoticeApp& app, CVkBrGameView& view) {
        app.Relay(19840329, Words({1}));
        EXPECT_TRUE(StatusShows(view, 1, "animation_AutoPlay"));
        app.Relay(19840330, Words({1}));
        EXPECT_FALSE(StatusShows(view, 1, "animation_AutoPlay"));
    });
}

TEST_F(PresenceTest, RelaysWithoutASeatOrAWholeChairWordChangeNothing)
{
    const struct {
        const char* what;
        int nId;
        std::string body;
    } cases[] = {
        {"trustee chair 5", 19840329, Words({5})},
        {"trustee chair -1", 19840329, Words({-1})},
        {"trustee of 3 bytes", 19840329, Words({1}).substr(0, 3)},
        {"back chair 7", 19840324, Words({7})},
        {"back of 0 bytes", 19840324, ""},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair)
                view.GetBoardOfChair(nChair)->ShowOffline(1);
            app.lines.clear();
            app.Relay(c.nId, c.body);
            EXPECT_TRUE(app.lines.empty()) << c.what;
            for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
                EXPECT_TRUE(view.GetBoardOfChair(nChair)->IsOffline()) << c.what;
                EXPECT_TRUE(StatusShows(view, nChair, "animation_Offline")) << c.what;
            }
        });
    }
}

TEST_F(PresenceTest, ACharacterChangeRedrawsTheBoardAndItsFigureBetweenGames)
{
    const struct {
        const char* what;
        bool bRunning;
        int nChair;
        bool bFigure;
    } cases[] = {
        {"between games", false, 1, true},
        {"during a game", true, 1, false},
        {"chair 5", false, 5, false},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            if (c.bRunning)
                app.SetGameRunning();
            CharacterNotice notice{1001, c.nChair, 12};
            app.Dispatch(211430, Bytes(notice));
            EXPECT_EQ(view.GetBoardOfChair(1)->IsCharacterShown(), c.bFigure) << c.what;
        });
    }
}

} // namespace
