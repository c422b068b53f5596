// The game's board's role icon and badge, finishing-place mark and alert on the table of
// the default skin: the images of every role and place, the badge's and the mark's place
// for every seat, and the alert shown once and moved.

#include <gtest/gtest.h>

#include <string>

#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/objects/PictureObject.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace {

using tabletest::TableApp;
using tabletest::TableFixture;

constexpr int L = 10, T = 20, W = 1000, H = 700;

class RoleIconsTest : public TableFixture {};

void SetUpTable(CVkBrGameView& view)
{
    view.SetRect(RECT{L, T, L + W, T + H});
    view.SetIntProperty(50019, 110); // the own hand's card height
    view.SetIntProperty(50016, 60);  // the board's height
}

bool Shows(CVkBrGameView& view, PictureObject* picture, const char* image)
{
    return picture && picture->GetSprite()->GetRecord() == view.GetImageRef(image, 0).record;
}

TEST_F(RoleIconsTest, EachRoleItsIconAndOnlyLandlordAndAllyABadge)
{
    struct Case {
        int role;
        const char* icon;
        const char* badge; // null: hidden
    } const cases[] = {
        {1, "icon_地主", "ico_King"}, {2, "icon_老炮", "ico_Soldier"}, {3, "icon_农民", nullptr},
        {0, "icon_问号", nullptr},    {4, "icon_问号", nullptr},       {-7, "icon_问号", nullptr},
    };
    WithTable([&](TableApp&, CVkBrGameView& view) {
        SetUpTable(view);
        for (int seat = 0; seat < 5; ++seat) {
            CVkBrPlayerBoard* board = view.GetVkBrBoard(seat);
            ASSERT_NE(board, nullptr);
            for (const Case& c : cases) {
                board->SetRole(TRUE, c.role);
                const std::string what = std::to_string(seat) + "/" + std::to_string(c.role);
                EXPECT_TRUE(board->GetRoleIcon()->IsShown()) << what;
                EXPECT_TRUE(Shows(view, board->GetRoleIcon(), c.icon)) << what;
                EXPECT_EQ(board->GetRoleBadge()->IsShown() != 0, c.badge != nullptr) << what;
                if (c.badge) {
                    EXPECT_TRUE(Shows(view, board->GetRoleBadge(), c.badge)) << what;
                }
            }
            // Hidden, the role stays for the next showing.
            board->SetRole(TRUE, 1);
            board->SetRole(FALSE, 1);
            EXPECT_FALSE(board->GetRoleIcon()->IsShown());
            EXPECT_FALSE(board->GetRoleBadge()->IsShown());
            EXPECT_EQ(board->GetRole(), 1);
            EXPECT_FALSE(board->IsRoleShown());
            board->SetRole(TRUE, board->GetRole());
            EXPECT_TRUE(Shows(view, board->GetRoleIcon(), "icon_地主"));
            EXPECT_TRUE(board->GetRoleBadge()->IsShown());
        }
    });
}

TEST_F(RoleIconsTest, BadgeBesideEverySeatUpright)
{
    struct Case {
        int seat, x, y;
    } const cases[] = {
        {1, L + 60 + 55, T + H / 2 - 55 - 30},
        {2, L + W / 2 - W / 6 - 55 - 30, T + 60 + 55},
        {3, L + W / 2 + W / 6 - 55 - 30, T + 60 + 55},
        {4, L + W - 55 - 60, T + H / 2 - 55 - 30},
    };
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        SetUpTable(view);
        for (const Case& c : cases) {
            CVkBrPlayerBoard* board = view.GetVkBrBoard(c.seat);
            board->SetRole(TRUE, 2);
            EXPECT_DOUBLE_EQ(board->GetRoleBadge()->GetX(), c.x) << c.seat;
            EXPECT_DOUBLE_EQ(board->GetRoleBadge()->GetY(), c.y) << c.seat;
            EXPECT_DOUBLE_EQ(board->GetRoleBadge()->GetAngle(), 0) << c.seat;
        }
        // The own seat: left of the turn clock's point, further while watching.
        CVkBrPlayerBoard* own = view.GetVkBrBoard(0);
        for (BOOL lookOn : {FALSE, TRUE}) {
            app.bLookOn = lookOn;
            own->SetRole(TRUE, 1);
            POINT clock{};
            own->GetClockPosition(&clock, FALSE);
            EXPECT_DOUBLE_EQ(own->GetRoleBadge()->GetX(), L + W / 2 - (lookOn ? 165 : 265)) << lookOn;
            EXPECT_DOUBLE_EQ(own->GetRoleBadge()->GetY(), clock.y) << lookOn;
        }
    });
}

TEST_F(RoleIconsTest, PlaceMarksByPlaceAndSeat)
{
    struct Case {
        int seat, x, y;
    } const places[] = {
        {0, L + W / 2 - 20, T + H - 100},     {1, L + 75, T + H / 2},     {2, L + W / 2 - W / 6 - 20, T + 100},
        {3, L + W / 2 + W / 6 - 20, T + 100}, {4, L + W - 75, T + H / 2},
    };
    const char* const images[] = {"头科", "二科", "三科", "二落", "大落"};
    WithTable([&](TableApp&, CVkBrGameView& view) {
        SetUpTable(view);
        for (const Case& c : places) {
            CVkBrPlayerBoard* board = view.GetVkBrBoard(c.seat);
            board->ShowPlace(0); // outside 1..5: nothing is made
            EXPECT_EQ(board->GetPlaceMark(), nullptr);
            board->ShowPlace(1);
            PictureObject* mark = board->GetPlaceMark();
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(mark->IsShown());
            EXPECT_DOUBLE_EQ(mark->GetX(), c.x) << c.seat;
            EXPECT_DOUBLE_EQ(mark->GetY(), c.y) << c.seat;
            EXPECT_DOUBLE_EQ(mark->GetDepth(), 10000.0);
            for (int place = 1; place <= 5; ++place) {
                board->ShowPlace(place);
                EXPECT_EQ(board->GetPlaceMark(), mark) << "one mark, its image replaced";
                EXPECT_TRUE(Shows(view, mark, images[place - 1])) << place;
            }
            board->ShowPlace(6);
            EXPECT_TRUE(Shows(view, mark, "大落")) << "6 changes nothing";
            board->HidePlace();
            EXPECT_FALSE(mark->IsShown());
        }
        // The marks follow the table's size at the next layout.
        view.SetRect(RECT{0, 0, 800, 600});
        EXPECT_DOUBLE_EQ(view.GetVkBrBoard(0)->GetPlaceMark()->GetX(), 400 - 20);
        EXPECT_DOUBLE_EQ(view.GetVkBrBoard(0)->GetPlaceMark()->GetY(), 600 - 100);
    });
}

TEST_F(RoleIconsTest, AlertShowsOnceAndMoves)
{
    WithTable([&](TableApp&, CVkBrGameView& view) {
        SetUpTable(view);
        CVkBrPlayerBoard* board = view.GetVkBrBoard(1);
        PictureObject* alert = board->GetAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_FALSE(alert->IsShown());
        board->ShowAlert(120, 300);
        EXPECT_TRUE(alert->IsShown());
        EXPECT_DOUBLE_EQ(alert->GetAngle(), 0);
        board->ShowAlert(130, 340);
        EXPECT_TRUE(alert->IsShown());
        EXPECT_DOUBLE_EQ(alert->GetX(), 130);
        EXPECT_DOUBLE_EQ(alert->GetY(), 340);
        board->HideAlert();
        EXPECT_FALSE(alert->IsShown());
    });
}

} // namespace
