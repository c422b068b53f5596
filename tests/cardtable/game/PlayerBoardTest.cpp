// The game's player boards on the table of the default skin: their places, angles and
// figures for every seat, the tip beside each seat with and without the figure, the turn
// clock point, the name plate and its hover frame, binding and clearing, the ready, pass
// and offline marks and the card count.

#include <gtest/gtest.h>

#include <string>

#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/modules/paint/PaintModule.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "framework/protocol/TextField.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace {

using tabletest::TableApp;
using tabletest::TableFixture;

// The table's corner is deliberately away from zero in this setup, so a place computed without
// adding it does not match the expected points.
constexpr int L = 10, T = 20, W = 1000, H = 700;
constexpr int CARD_HEIGHT = 110, BOARD_HEIGHT = 60;

class PlayerBoardTest : public TableFixture {};

void Seat(TableApp& app, int nChair, const std::string& strName)
{
    PlayerRecord* pPlayer = app.GetPlayer(nChair);
    // The user number follows from the chair, so chair 2 gets 1002, which the binding test expects
    // as the events' parameter.
    pPlayer->nUserID = 1000 + nChair;
    pPlayer->nChairNO = nChair;
    // Character 0 has no figure; a test that wants one sets the number after this call.
    pPlayer->nCharacterID = 0;
    SetFieldText(pPlayer->szUserName, strName);
}

// The table of the test's rectangle, with the card and board heights the placing reads.
void SetUpTable(CVkBrGameView& view)
{
    // A RECT holds edges and not sizes, so the corner is added to the width and height: right is
    // 1010 and bottom 720.
    view.SetRect(RECT{L, T, L + W, T + H});
    view.SetIntProperty(50019, CARD_HEIGHT);
    view.SetIntProperty(50016, BOARD_HEIGHT);
}

// Which image (frame 0) the picture shows, among the names given.
std::string ShownImage(CVkBrGameView& view, PictureObject* pPicture, std::initializer_list<const char*> names)
{
    if (!pPicture)
        return "none";
    // Compares image records, not pixels, so the picture must use the very image the view holds
    // under that name. "?" means it shows something outside the list, "none" that there is no
    // picture.
    for (const char* pszName : names)
        if (view.GetImageRef(pszName, 0).record == pPicture->GetSprite()->GetRecord())
            return pszName;
    return "?";
}

// Points are compared as text, to six decimals, so one check covers both coordinates and a failure
// prints the whole point.
std::string At(GameObject* p) { return std::to_string(p->GetX()) + "," + std::to_string(p->GetY()); }
std::string At(double x, double y) { return std::to_string(x) + "," + std::to_string(y); }

TEST_F(PlayerBoardTest, BoardsAndFiguresStandByTheirSeats)
{
    // Seat 0 stands in the middle of the lower edge, 2 and 3 at a third and two thirds of the
    // upper one, and 1 and 4 at the sides, turned by 270 and 90 degrees. The lower board's centre
    // is half a plate, 44 / 2 = 22, above the edge: 700 - 22 = 678.
    const struct {
        int seat;
        double x, y, angle, fx, fy;
    } kSeats[] = {
        {0, L + 500, T + 678, 0, L + 500, T + 521},    {1, L + 21, T + 355, 270, L + 110.5, T + 355},
        {2, L + 334, T + 23, 0, L + 334, T + 180},     {3, L + 666, T + 23, 0, L + 666, T + 180},
        {4, L + 978, T + 355, 90, L + 888.5, T + 355},
    };
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        SetUpTable(view);
        // The plates are 44 high: the hands stand that far in from the table's edges.
        EXPECT_EQ(view.GetImageRef("PlayerBoardSmall", 0).height, 44);
        for (const auto& s : kSeats) {
            CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(s.seat);
            // Stops before the pointer is used; the checks after it go on, so one run reports
            // every wrong seat.
            ASSERT_NE(pBoard, nullptr) << s.seat;
            EXPECT_EQ(pBoard->GetSeat(), s.seat);
            EXPECT_EQ(At(pBoard), At(s.x, s.y)) << s.seat;
            EXPECT_EQ(pBoard->GetAngle(), s.angle) << s.seat;
            EXPECT_EQ(pBoard->GetNamePlate()->GetAngle(), s.angle) << s.seat;
            EXPECT_EQ(At(pBoard->GetFigure()), At(s.fx, s.fy)) << s.seat;
            EXPECT_EQ(std::string(pBoard->GetName()), "玩家姓名板" + std::to_string(s.seat));
        }
        // Any other seat goes to the corner and leaves its figure where it was.
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(2);
        // The board itself still belongs to seat 2; only its seat number is changed, to one that
        // has no place at the table.
        pBoard->SetSeat(6);
        pBoard->PlaceBoard();
        EXPECT_EQ(At(pBoard), At(L, T));
        EXPECT_EQ(pBoard->GetAngle(), 0);
        EXPECT_EQ(At(pBoard->GetFigure()), At(L + 334, T + 180));
        // An index past the last seat or below zero gives null, not a neighbouring board.
        EXPECT_EQ(view.GetVkBrBoard(5), nullptr);
        EXPECT_EQ(view.GetVkBrBoard(-1), nullptr);
    });
}

TEST_F(PlayerBoardTest, TipBesideEverySeatWithAndWithoutTheFigure)
{
    const struct {
        int seat;
        double x, y;   // figure hidden
        double fx, fy; // figure shown
    } kTips[] = {
        {0, L + 500, T + 490, L + 627, T + 521}, {1, L + 210, T + 350, L + 207, T + 350},
        {2, L + 334, T + 210, L + 207, T + 130}, {3, L + 666, T + 210, L + 793, T + 130},
        {4, L + 790, T + 350, L + 793, T + 350},
    };
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        SetUpTable(view);
        for (const auto& t : kTips) {
            CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(t.seat);
            // The tip picture is made on first use, so a tip has to be shown before its place can
            // be read.
            pBoard->ShowReady();
            ASSERT_NE(pBoard->GetTipPicture(), nullptr);
            EXPECT_TRUE(pBoard->GetTipPicture()->IsShown());
            EXPECT_EQ(At(pBoard->GetTipPicture()), At(t.x, t.y)) << t.seat;
            pBoard->GetFigure()->Show();
            // The tip's place depends on whether the figure is shown, so it is worked out again
            // after the figure appears.
            pBoard->PlaceTip();
            EXPECT_EQ(At(pBoard->GetTipPicture()), At(t.fx, t.fy)) << t.seat;
            // Hides the figure again, so the own board has none when the long hand is tested
            // below.
            pBoard->HideCharacter();
            EXPECT_FALSE(pBoard->IsCharacterShown());
        }
        // A hand of 38 cards raises the own tip by a third of a card.
        for (int i = 0; i < 38; ++i) {
            // The hand is set up directly in the view's sprites: 38 cards of chair 0, all in the
            // hand state and with positions of their own.
            CCardSprite* pCard = view.GetCardSprite(i);
            pCard->m_nChair = 0;
            pCard->m_nState = CARD_STATE_HAND;
            pCard->m_nCardID = i;
            pCard->m_nPosition = i;
        }
        CVkBrPlayerBoard* pOwn = view.GetVkBrBoard(0);
        pOwn->PlaceTip();
        // The division is whole: 110 / 3 is 36, so the tip rises from 490 to 454. The clock point
        // below rises by the same 36, from 480 to 444.
        EXPECT_EQ(At(pOwn->GetTipPicture()), At(L + 500, T + 490 - CARD_HEIGHT / 3));
        POINT pt{};
        EXPECT_EQ(pOwn->GetClockPosition(&pt, TRUE)->y, T + 480 - CARD_HEIGHT / 3);
    });
}

TEST_F(PlayerBoardTest, TurnClockPointOfEverySeat)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        SetUpTable(view);
        // For the own seat the clock's x depends on the situation: 420 when leading, 300 when
        // following, and 500, the table's middle, when only watching. The y stays at 480 in all
        // three.
        const struct {
            int seat;
            BOOL leading;
            BOOL watching;
            LONG x, y;
        } kPoints[] = {
            {0, TRUE, FALSE, L + 420, T + 480}, {0, FALSE, FALSE, L + 300, T + 480},
            {0, FALSE, TRUE, L + 500, T + 480}, {1, FALSE, FALSE, L + 200, T + 355},
            {2, TRUE, FALSE, L + 334, T + 200}, {3, FALSE, FALSE, L + 666, T + 200},
            {4, TRUE, FALSE, L + 800, T + 355},
        };
        for (const auto& p : kPoints) {
            // Set before each call, because the point is worked out from the app's state at that
            // moment.
            app.bLookOn = p.watching;
            POINT pt{};
            POINT* pOut = view.GetVkBrBoard(p.seat)->GetClockPosition(&pt, p.leading);
            // The caller's own POINT is filled and handed back, which lets other tests read a
            // coordinate straight from the call.
            EXPECT_EQ(pOut, &pt);
            EXPECT_EQ(pt.x, p.x) << p.seat << " " << p.leading << " " << p.watching;
            EXPECT_EQ(pt.y, p.y) << p.seat << " " << p.leading << " " << p.watching;
        }
    });
}

TEST_F(PlayerBoardTest, NamePlateBindingHoverAndClearing)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        Seat(app, 2, "<b>小明");
        SetUpTable(view);
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(2);
        EXPECT_FALSE(pBoard->IsShown()) << "unbound boards stay hidden";
        // Binding to chair -1 is allowed and leaves the board unbound and hidden.
        pBoard->SetPlayer(-1);
        EXPECT_EQ(pBoard->GetChair(), -1);
        EXPECT_FALSE(pBoard->IsShown());

        pBoard->SetPlayer(2);
        EXPECT_EQ(pBoard->GetChair(), 2);
        EXPECT_TRUE(pBoard->IsShown());
        EXPECT_FALSE(pBoard->IsCharacterShown()) << "no character, no figure";
        EXPECT_FALSE(pBoard->GetStatusPicture()->IsShown()) << "no rank badge outside a match";
        CanvasObject* pPlate = pBoard->GetNamePlate();
        const ObjectEvent* pDetail = pPlate->FindEventBinding(19840328);
        // The binding is followed through its pointer next, so a missing one must end the test
        // here.
        ASSERT_NE(pDetail, nullptr);
        // The detail event goes to the game frame and names the player by user number, not by
        // chair: chair 2 was seated as 1002.
        EXPECT_EQ(pDetail->dwTargetId, app.GetGameFrame()->GetId());
        EXPECT_EQ(pDetail->dwEventId, 80000047u);
        EXPECT_EQ(pDetail->param1, EngineParam(1002));
        const ObjectEvent* pClose = pPlate->FindEventBinding(19840332);
        ASSERT_NE(pClose, nullptr);
        EXPECT_EQ(pClose->dwEventId, 80000048u);
        EXPECT_EQ(pClose->param1, EngineParam(1002));
        ASSERT_NE(pPlate->FindEventBinding(19840325), nullptr);
        // The hover event, unlike the detail event, comes back to the board itself, which changes
        // its own plate.
        EXPECT_EQ(pPlate->FindEventBinding(19840325)->dwTargetId, pBoard->GetId());

        // Frame 0 of the plate under the name, frame 1 under the pointer, frame 0 again.
        const COLORREF normal = pPlate->GetPixelColor(4, 4);
        // The pointer events are handed to the board directly: 80000001 sets the hover and
        // 80000002 ends it.
        pBoard->OnEvent({pBoard->GetId(), 80000001, 0, 0});
        EXPECT_TRUE(pBoard->IsHovered());
        EXPECT_NE(pPlate->GetPixelColor(4, 4), normal);
        pBoard->OnEvent({pBoard->GetId(), 80000002, 0, 0});
        EXPECT_FALSE(pBoard->IsHovered());
        EXPECT_EQ(pPlate->GetPixelColor(4, 4), normal);

        // Gives the board a count, a tip and the active mark first, so the checks after
        // ClearPlayer have something to find undone. The count also has to be moved, since setting
        // it alone does not show it.
        pBoard->SetCardCount(12);
        pBoard->MoveCardCount(100, 200);
        pBoard->ShowReady();
        pBoard->SetActive(TRUE);
        pBoard->ClearPlayer();
        EXPECT_EQ(pBoard->GetChair(), -1);
        EXPECT_FALSE(pBoard->IsActive());
        EXPECT_FALSE(pBoard->IsShown());
        EXPECT_FALSE(pBoard->GetCardCount()->IsShown());
        EXPECT_FALSE(pBoard->GetTipPicture()->IsShown());
        EXPECT_EQ(pPlate->FindEventBinding(19840325), nullptr) << "hover ends with the player";
        EXPECT_NE(pPlate->FindEventBinding(19840328), nullptr) << "the others wait for the next player";
    });
}

// A long name is cut to its field beside the portrait with dots; a short one stands whole in
// the field's middle. Nothing of either falls on the portrait, past the plate's rim or, while
// the auto-play picture shows, under it.
TEST_F(PlayerBoardTest, TheNameStaysInItsFieldBesideThePortrait)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        SetUpTable(view);
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(2);
        CanvasObject* pPlate = pBoard->GetNamePlate();
        // Binds the name anew and returns the plate's pixels row by row, so index i belongs to
        // column i % width. The auto-play mark is set after the binding, so that it is the last
        // call to decide what the status picture shows.
        auto pixels = [&](const std::string& name, BOOL bAutoPlay) {
            Seat(app, 2, name);
            pBoard->SetPlayer(2);
            pBoard->ShowAutoPlay(bAutoPlay);
            std::vector<COLORREF> drawn;
            for (int y = 0; y < pPlate->GetCanvasHeight(); ++y)
                for (int x = 0; x < pPlate->GetCanvasWidth(); ++x)
                    drawn.push_back(pPlate->GetPixelColor(x, y));
            return drawn;
        };
        // The plate with an empty name is the background. Each pixel that differs from it later
        // was drawn by the name.
        const std::vector<COLORREF> blank = pixels("", FALSE);
        const int nWidth = pPlate->GetCanvasWidth();
        for (const BOOL bAutoPlay : {FALSE, TRUE}) {
            for (const std::string name : {"国国国国国国国国国国国国国国国W", "阿强"}) {
                SCOPED_TRACE(name + (bAutoPlay ? ", auto-play" : ""));
                const std::vector<COLORREF> named = pixels(name, bAutoPlay);
                // The starting values are an impossible span, so nRight is still -1 if no pixel
                // differs, and the assertion below catches a name that was not drawn.
                int nLeft = nWidth, nRight = -1;
                for (size_t i = 0; i < named.size(); ++i) {
                    if (named[i] == blank[i])
                        continue;
                    nLeft = std::min(nLeft, static_cast<int>(i) % nWidth);
                    nRight = std::max(nRight, static_cast<int>(i) % nWidth);
                }
                ASSERT_GE(nRight, 0) << "drawn";
                // The field starts at column 67, the sum of the portrait's two measures, 35 and
                // 32.
                EXPECT_GE(nLeft, 35 + 32) << "clear of the portrait";
                EXPECT_LT(nRight, nWidth - 6) << "inside the rim";
                PictureObject* pStatus = pBoard->GetStatusPicture();
                // BOOL may hold any nonzero value for true, so both sides are reduced to a plain
                // yes or no before they are compared.
                EXPECT_EQ(pStatus->IsShown() != FALSE, bAutoPlay != FALSE);
                if (bAutoPlay) {
                    // The picture's left edge is in window coordinates; subtracting the plate's
                    // makes it a column of the plate, like nRight.
                    EXPECT_LT(nRight, pStatus->GetLeft() - pPlate->GetLeft()) << "clear of the auto-play picture";
                } else if (name == "阿强") {
                    // Only the short name without the picture is expected in the middle. The field
                    // runs from 35 + 32 + 2 = 69 to six columns before the plate's end; a plate
                    // 200 wide would give (69 + 194) / 2 = 131. The 3 columns of play allow for
                    // the uneven edges of the glyphs.
                    EXPECT_NEAR((nLeft + nRight) / 2, (35 + 32 + 2 + nWidth - 6) / 2, 3) << "in the field's middle";
                }
            }
        }
    });
}

TEST_F(PlayerBoardTest, OneTipPictureForReadyAndPass)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        Seat(app, 1, "阿强");
        SetUpTable(view);
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(1);
        // Must run before anything that shows a tip, as it checks that hiding does not create the
        // picture.
        pBoard->HideTip();
        EXPECT_EQ(pBoard->GetTipPicture(), nullptr) << "hiding before any tip makes none";
        pBoard->SetPlayer(1);
        pBoard->ShowReady();
        PictureObject* pTip = pBoard->GetTipPicture();
        ASSERT_NE(pTip, nullptr);
        const auto names = {"animation_Ready", "提示文字_不出", "提示文字_让牌"};
        EXPECT_EQ(ShownImage(view, pTip, names), "animation_Ready");
        EXPECT_EQ(pTip->GetDepth(), 10000.0);
        pBoard->ShowTip("提示文字_不出");
        // The pointer is compared, not the image: a second tip changes the picture's image and
        // leaves the object in place, so pTip stays usable to the end of the test.
        EXPECT_EQ(pBoard->GetTipPicture(), pTip) << "one picture serves every tip";
        EXPECT_EQ(ShownImage(view, pTip, names), "提示文字_不出");
        // The picture takes the size of the new image as well, so the text is not stretched to the
        // ready mark's width.
        EXPECT_EQ(pTip->GetWidth(), view.GetImageRef("提示文字_不出", 0).width);
        pBoard->HideReady();
        EXPECT_FALSE(pTip->IsShown()) << "hiding the ready mark hides the pass text";
        // The tip is shown again first, so that the next check proves ResetRound hides it.
        pBoard->ShowReady();
        pBoard->ResetRound();
        EXPECT_FALSE(pTip->IsShown());
    });
}

TEST_F(PlayerBoardTest, StatusCardCountAndRoleThroughARound)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        Seat(app, 3, "老王");
        SetUpTable(view);
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(3);
        pBoard->SetPlayer(3);
        PictureObject* pStatus = pBoard->GetStatusPicture();
        const auto names = {"animation_AutoPlay", "animation_Offline"};
        // Auto-play and offline share one picture. Offline replaces the auto-play image, and
        // taking offline back does not bring auto-play up again.
        pBoard->ShowAutoPlay(TRUE);
        EXPECT_TRUE(pStatus->IsShown());
        EXPECT_EQ(ShownImage(view, pStatus, names), "animation_AutoPlay");
        pBoard->ShowOffline(TRUE);
        EXPECT_TRUE(pBoard->IsOffline());
        EXPECT_EQ(ShownImage(view, pStatus, names), "animation_Offline");
        pBoard->ShowOffline(FALSE);
        EXPECT_FALSE(pBoard->IsOffline());
        EXPECT_FALSE(pStatus->IsShown()) << "the last call wins: no badge outside a match";
        // The picture is reused for the next mark, so it has to be left fully opaque.
        EXPECT_EQ(pStatus->GetAlpha(), 1.0);

        pBoard->SetCardCount(0);
        EXPECT_FALSE(pBoard->GetCardCount()->IsShown());
        // Setting a count stores the number; a place from MoveCardCount is what makes it visible.
        // Setting it to 0 hides it again, even after it was placed.
        pBoard->SetCardCount(27);
        EXPECT_EQ(pBoard->GetCardCount()->GetValue(), 27);
        EXPECT_FALSE(pBoard->GetCardCount()->IsShown()) << "shown only when moved";
        pBoard->MoveCardCount(300, 240);
        EXPECT_TRUE(pBoard->GetCardCount()->IsShown());
        EXPECT_EQ(pBoard->GetCardCount()->GetRight(), 300) << "style 4: the text ends at the point";
        EXPECT_EQ(pBoard->GetCardCount()->GetY(), 240);
        EXPECT_GT(pBoard->GetBoardWidth(), 0);
        EXPECT_GT(pBoard->GetBoardHeight(), 0);
        pBoard->SetCardCount(0);
        EXPECT_FALSE(pBoard->GetCardCount()->IsShown());

        pBoard->SetRole(TRUE, ROLE_LANDLORD);
        pBoard->ResetRound();
        EXPECT_FALSE(pBoard->IsRoleShown());
        EXPECT_EQ(pBoard->GetRole(), ROLE_LANDLORD) << "the role is kept for the next showing";

        // A board made without a view has no plate to measure, so its size must come out as 0, and
        // its chair and seat as -1, without an access through a missing object.
        CVkBrPlayerBoard bare;
        EXPECT_EQ(bare.GetBoardWidth(), 0);
        EXPECT_EQ(bare.GetBoardHeight(), 0);
        EXPECT_EQ(bare.GetChair(), -1);
        EXPECT_EQ(bare.GetSeat(), -1);
    });
}

TEST_F(PlayerBoardTest, FigureOfACharacterStaysWhenTheNextHasNone)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        app.nChair = 0;
        SetUpTable(view);
        // Character 5 wears the skin's pictures of character 1.
        PaintModule* pPaint = view.GetPaintModule();
        ASSERT_NE(pPaint, nullptr);
        // Both pictures are copied before the player is bound, because SetPlayer builds the figure
        // from them by the character's number.
        pPaint->AddImageCopy(view.GetImageRef("Character1Type1", 0), "Character5Type1");
        pPaint->AddImageCopy(view.GetImageRef("Character1Type3", 0), "Character5Type3");
        Seat(app, 3, "阿花");
        app.GetPlayer(3)->nCharacterID = 5;
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(3);
        pBoard->SetPlayer(3);
        ASSERT_TRUE(pBoard->IsCharacterShown());
        CanvasObject* pFigure = pBoard->GetFigure();
        EXPECT_EQ(pFigure->GetCanvasWidth(), 135);
        EXPECT_EQ(pFigure->GetCanvasHeight(), 270);
        // The centre of the 135 by 270 canvas. The colour is kept, to show later that the figure
        // was not redrawn.
        const COLORREF middle = pFigure->GetPixelColor(67, 135);
        EXPECT_NE(middle, 0xFF00FFu) << "the figure is drawn";
        EXPECT_TRUE(view.IsSeatCharacterShown(3));

        // The next player of that chair has no character: the earlier figure stays as it was.
        app.GetPlayer(3)->nCharacterID = 1;
        // Number 1 counts as no character here. Binding again neither clears nor hides the earlier
        // figure; only ClearPlayer does that.
        pBoard->SetPlayer(3);
        EXPECT_TRUE(pBoard->IsCharacterShown());
        EXPECT_EQ(pFigure->GetPixelColor(67, 135), middle);
        pBoard->ClearPlayer();
        EXPECT_FALSE(pBoard->IsCharacterShown());
        // The view gives the same answer as the board, so code that asks by seat does not find a
        // figure after the player has left.
        EXPECT_FALSE(view.IsSeatCharacterShown(3));
    });
}

TEST_F(PlayerBoardTest, BoardsFollowTheWindowSize)
{
    // Seat 0 shows the rule: the first window is 800 wide from 10, so x is 10 + 400 = 410, and y
    // is its bottom 620 less half a plate, 598. Seats 2 and 3 stand at the thirds, 10 + 267 = 277
    // and 10 + 533 = 543.
    const struct {
        RECT rect;
        POINT seats[5];
    } kSizes[] = {
        {{10, 20, 810, 620}, {{410, 598}, {31, 325}, {277, 43}, {543, 43}, {788, 325}}},
        {{5, 25, 1029, 725}, {{517, 703}, {26, 380}, {347, 48}, {687, 48}, {1007, 380}}},
        {{3, 25, 1503, 825}, {{753, 803}, {24, 430}, {503, 48}, {1003, 48}, {1481, 430}}},
    };
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        // Another own chair than in the other tests: boards are indexed by seat, so their places
        // must not depend on the chair.
        app.nChair = 4;
        for (const auto& size : kSizes) {
            // No board is placed by hand here; setting the rectangle alone has to move all five.
            view.SetRect(size.rect);
            for (int nSeat = 0; nSeat < 5; ++nSeat) {
                CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(nSeat);
                EXPECT_EQ(pBoard->GetSeat(), nSeat);
                EXPECT_EQ(At(pBoard), At(size.seats[nSeat].x, size.seats[nSeat].y))
                    << size.rect.right << " seat " << nSeat;
            }
        }
    });
}

} // namespace
