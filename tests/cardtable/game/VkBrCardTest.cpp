// The game's card sprite on the table of the default skin: its size modes by the "MainGame"
// rectangle, its place and depth in the pile, the own hand, the other hands (closed and
// spread) and the throws of every seat in each size mode, its images and marks, its badge,
// its input bindings and the ends of its flights.

#include "cardtable/game/VkBrCard.h"

#include <string>

#include "cardtable/game/VkBrCardImages.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/PictureObject.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace {

using tabletest::ModeRect;
using tabletest::TableApp;
using tabletest::TableFixture;

// These tests drive single card sprites through their fields and compare what Redraw, the event
// handler and the mark and input methods make of them. The usual path is to reset a card, set the
// view's rectangle and update the size mode, fill in state, seat, position and id, then redraw and
// read back place, depth, image and tint. Tables of cases reuse one card, so each row must
// overwrite or reset whatever an earlier row left behind. The view supplies the size, the images
// and the called card.
class CardTest : public TableFixture {};

// A card of its own under the view, placed by the view's rectangle of that size mode.
CVkBrCard* MakeCard(CVkBrGameView& view)
{
    auto* card = new CVkBrCard;
    view.AddToScene(card);
    // A new card starts selected and gets its input bindings when added; the reset removes both,
    // so the tests begin with a plain card in the pile.
    card->Reset();
    return card;
}

void SetMode(CVkBrGameView& view, CVkBrCard* card, int nMode)
{
    // The rectangle comes first because the card derives its mode from the view's size.
    view.SetRect(ModeRect(nMode));
    card->UpdateSizeMode();
}

// The image the face picture shows: its name (GBK) and frame.
struct Shown {
    std::string name;
    int32_t frame;
    bool operator==(const Shown&) const = default;
};

// Which of the card images (all sizes of faces, backs and marked cards) the picture shows.
Shown ShownImage(CVkBrGameView& view, CVkBrCard* card)
{
    // The picture holds only a resource record, so the name is found by trying every kind, mode
    // and size until a record matches. Where hand and side size agree, as in mode 2, the same name
    // is simply tried twice.
    const Sprite* sprite = card->GetPicture()->GetSprite();
    for (CardImageKind kind : {CARD_FACE, CARD_BACK, CARD_MARKED})
        for (int mode : {2, 3, 4})
            for (CardSize size : {HandCardSize(mode), SideCardSize(mode)}) {
                const std::string name = CardImageName(kind, size);
                if (view.GetImageRef(name.c_str(), 0).record == sprite->GetRecord())
                    return {name, sprite->GetFrame()};
            }
    // No expected row has this name, so an unknown image fails the comparison and shows up in its
    // message.
    return {"?", -1};
}

TEST_F(CardTest, SizeModeByWidthAndRatio)
{
    struct Case {
        // The rows bracket the limits. Widths up to 800 give mode 2. From 801 to 1200, mode 3
        // needs a width to height ratio below about 1.85: 801x433 passes, 801x432 falls to 2.
        // Above 1200, mode 4 holds up to about 1.94 (1201x620), mode 3 up to about 2.38
        // (1201x505), then mode 2. A height of 0 gives mode 2.
        int w, h, mode;
    } const cases[] = {
        {800, 300, 2},  {800, 600, 2},  {801, 433, 3},  {801, 432, 2},  {1024, 700, 3}, {1200, 649, 3},  {1200, 648, 2},
        {1201, 620, 4}, {1201, 619, 3}, {1201, 600, 3}, {1201, 505, 3}, {1201, 504, 2}, {2000, 1500, 4}, {1500, 0, 2},
    };
    WithTable([&](TableApp&, CVkBrGameView& view) {
        CVkBrCard* card = MakeCard(view);
        for (const Case& c : cases) {
            view.SetRect(RECT{0, 0, c.w, c.h});
            card->UpdateSizeMode();
            EXPECT_EQ(card->m_nSizeMode, c.mode) << c.w << "x" << c.h;
            // The free function must agree with the mode that the card stored.
            EXPECT_EQ(VkBrSizeMode(c.w, c.h), c.mode);
        }
        // The card sizes come from the backs of the mode; the picture shows the hand's back.
        struct Sizes {
            // In order: the mode, width and height of a hand card, width and height of a side
            // card, then the steps between cards in the own hand, in a closed hand and in a spread
            // one.
            int mode, fw, fh, bw, bh, hand, back, open;
        } const sizes[] = {
            {2, 50, 68, 50, 68, 17, 13, 4}, {3, 82, 110, 71, 96, 21, 16, 4}, {4, 98, 132, 82, 110, 24, 20, 6}};
        for (const Sizes& s : sizes) {
            SetMode(view, card, s.mode);
            EXPECT_EQ(card->m_nHandWidth, s.fw) << s.mode;
            EXPECT_EQ(card->m_nHandHeight, s.fh) << s.mode;
            EXPECT_EQ(card->m_nSideWidth, s.bw) << s.mode;
            EXPECT_EQ(card->m_nSideHeight, s.bh) << s.mode;
            EXPECT_EQ(card->GetHandStep(), s.hand) << s.mode;
            EXPECT_EQ(card->GetBackStep(), s.back) << s.mode;
            EXPECT_EQ(card->GetOpenStep(), s.open) << s.mode;
            EXPECT_DOUBLE_EQ(card->GetPicture()->GetHeight(), s.fh) << s.mode;
        }
    });
}

// The failure messages print these as numbers, so "kind 3" is a throw.
enum Kind { OWN, CLOSED, OPEN, THROWN, PILE };

TEST_F(CardTest, PlacesAndDepthsForEverySeatAndSizeMode)
{
    // flag: OWN selected, OPEN face up, THROWN the thrower's hand spread.
    struct Case {
        Kind kind;
        // The seat also serves as the chair; i is the position within a group of n cards, and x
        // and y are the expected centre. For a closed hand the flag sets the selection as well,
        // and the pile ignores it.
        int mode, seat, i, n, flag, x, y;
    } const cases[] = {
#include "tests/cardtable/game/CardPlaces.inc"
    };
    WithTable([&](TableApp&, CVkBrGameView& view) {
        CVkBrCard* card = MakeCard(view);
        for (const Case& c : cases) {
            // One card serves all rows, so the reset keeps the id, flags and state of the previous
            // row out of this one.
            card->Reset();
            SetMode(view, card, c.mode);
            card->m_nChair = c.seat;
            card->m_nSeat = c.seat;
            card->m_nPosition = c.i;
            card->m_nGroupCount = c.n;
            switch (c.kind) {
            case OWN:
                card->m_nState = CARD_STATE_HAND;
                card->m_nCardID = 5;
                card->m_bFaceUp = TRUE;
                card->m_bSelected = c.flag;
                break;
            // The id stays -1 and the card face down, as the reset left them.
            case CLOSED:
                card->m_nState = CARD_STATE_HAND;
                card->m_bSelected = c.flag;
                break;
            case OPEN:
                card->m_nState = CARD_STATE_HAND;
                card->m_bOpenHand = TRUE;
                card->m_bFaceUp = c.flag;
                // A spread hand that is not face up has no known id, so it gets -1.
                card->m_nCardID = c.flag ? 5 : -1;
                break;
            // The face-up flag is left alone, since a throw shows its face without it.
            case THROWN:
                card->m_nState = CARD_STATE_THROWN;
                card->m_nCardID = 5;
                card->m_bOpenHand = c.flag;
                break;
            // Nothing to set: the reset already puts the card into the pile.
            case PILE:
                break;
            }
            card->Redraw();
            const std::string what = "kind " + std::to_string(c.kind) + " mode " + std::to_string(c.mode) + " seat " +
                                     std::to_string(c.seat) + " card " + std::to_string(c.i) + " of " +
                                     std::to_string(c.n) + " flag " + std::to_string(c.flag);
            EXPECT_DOUBLE_EQ(card->GetX(), c.x) << what;
            EXPECT_DOUBLE_EQ(card->GetY(), c.y) << what;
            // The stored centre must follow the drawn position, not only the scene object.
            EXPECT_EQ(card->m_nCenterX, c.x) << what;
            EXPECT_EQ(card->m_nCenterY, c.y) << what;
            EXPECT_TRUE(card->IsShown()) << what;
            // For card 3 this gives -3 in the pile, 1030 in the own hand and 970 in any other
            // hand, so depth rises along the own hand and falls along the others. A throw from
            // seat 2 gets 3 - 648 + 5240 = 4595; the seats are 324 apart.
            const double depth = c.kind == PILE     ? -c.i
                                 : c.kind == OWN    ? (c.i + 100) * 10
                                 : c.kind == THROWN ? c.i - 324 * c.seat + 5240
                                                    : (100 - c.i) * 10;
            EXPECT_DOUBLE_EQ(card->GetDepth(), depth) << what;
        }
    });
}

TEST_F(CardTest, ImagesSizesAndMattesByStateSeatAndMode)
{
    // The tints are compared as whole values; NONE is the one expected on a picture without any
    // mark.
    constexpr DWORD NONE = 0xFF00FF, BLUE = 0x000000FF;
    constexpr int CALLED = 60; // the table's called card in these cases
    // Face up with card 5 unless the card says otherwise; w x h the picture's size.
    struct Case {
        // A plain face uses the id modulo 54 as its frame: 59 gives 5 and 215 gives 53. The marked
        // image has frame 0 for the called card and frame 1 for card 215. The angle turns hands at
        // seats 1 and 4 only; throws stay at 0 at every seat tested.
        int state, seat, mode, card;
        bool faceUp, open;
        const char* image;
        int frame;
        double alpha;
        DWORD tint;
        int w, h;
        double angle;
    } const cases[] = {
        // The own hand: faces and backs stretched to the hand size of the mode.
        {1, 0, 2, 5, true, false, "牌正面50x68", 5, 1.0, NONE, 50, 68, 0},
        {1, 0, 3, 5, true, false, "牌正面82x110", 5, 1.0, NONE, 82, 110, 0},
        {1, 0, 4, 59, true, false, "牌正面98x132", 5, 1.0, NONE, 98, 132, 0},
        {1, 0, 2, 5, false, false, "牌背面50x68", 0, 1.0, NONE, 50, 68, 0},
        {1, 0, 3, -1, true, false, "牌背面82x110", 0, 1.0, NONE, 82, 110, 0},
        {1, 0, 4, 5, false, false, "牌背面98x132", 0, 1.0, NONE, 98, 132, 0},
        {1, 0, 2, CALLED, true, false, "珑岫68x50", 0, 1.0, NONE, 50, 68, 0},
        {1, 0, 3, CALLED, true, false, "珑岫110x82", 0, 1.0, NONE, 82, 110, 0},
        {1, 0, 4, 215, true, false, "珑岫132x98", 1, 0.7, BLUE, 98, 132, 0},
        {1, 0, 2, 215, true, false, "珑岫68x50", 1, 0.7, BLUE, 50, 68, 0},
        // Other hands: closed ones at the side size, turned at the side seats.
        {1, 1, 2, 5, false, false, "牌背面50x68", 0, 1.0, NONE, 50, 68, 270},
        {1, 2, 3, 5, false, false, "牌背面71x96", 0, 1.0, NONE, 71, 96, 0},
        {1, 3, 4, 5, false, false, "牌背面82x110", 0, 1.0, NONE, 82, 110, 0},
        {1, 4, 4, 5, false, false, "牌背面82x110", 0, 1.0, NONE, 82, 110, 90},
        {1, 4, 3, 5, true, false, "牌正面82x110", 5, 1.0, NONE, 71, 96, 90},
        {1, 1, 3, 215, true, false, "珑岫110x82", 1, 0.7, BLUE, 71, 96, 270},
        {1, 2, 4, CALLED, true, false, "珑岫132x98", 0, 1.0, NONE, 82, 110, 0},
        // Spread ones at the hand size.
        {1, 1, 3, 5, false, true, "牌背面71x96", 0, 1.0, NONE, 82, 110, 270},
        {1, 3, 4, 215, true, true, "珑岫132x98", 1, 0.7, BLUE, 98, 132, 0},
        // Throws show the face whatever the flag says, at the image's own size (the skin
        // draws the marked cards upright).
        {2, 0, 2, 5, false, false, "牌正面50x68", 5, 1.0, NONE, 50, 68, 0},
        {2, 1, 3, 5, true, false, "牌正面82x110", 5, 1.0, NONE, 82, 110, 0},
        {2, 4, 4, 215, true, false, "珑岫132x98", 1, 0.7, BLUE, 98, 132, 0},
        {2, 2, 3, CALLED, true, false, "珑岫110x82", 0, 1.0, NONE, 82, 110, 0},
        // The pile: the side size; no marked images there.
        {0, -1, 2, 5, false, false, "牌背面50x68", 0, 1.0, NONE, 50, 68, 0},
        {0, -1, 3, 5, true, false, "牌正面71x96", 5, 1.0, NONE, 71, 96, 0},
        {0, -1, 4, 215, true, false, "牌正面82x110", 53, 1.0, NONE, 82, 110, 0},
        {0, -1, 4, -1, true, false, "牌背面82x110", 0, 1.0, NONE, 82, 110, 0},
    };
    WithTable([&](TableApp&, CVkBrGameView& view) {
        // Set before the first redraw, because the card compares its id with this value while
        // drawing.
        view.GetTableInfo()->Start.nSpecialCard = CALLED;
        CVkBrCard* card = MakeCard(view);
        for (const Case& c : cases) {
            card->Reset();
            SetMode(view, card, c.mode);
            card->m_nState = c.state;
            card->m_nSeat = c.seat;
            card->m_nChair = c.seat;
            card->m_nPosition = 0;
            card->m_nGroupCount = 1;
            card->m_nCardID = c.card;
            card->m_bFaceUp = c.faceUp;
            card->m_bOpenHand = c.open;
            card->Redraw();
            const std::string what = std::string(c.image) + " state " + std::to_string(c.state) + " seat " +
                                     std::to_string(c.seat) + " mode " + std::to_string(c.mode);
            // The parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(ShownImage(view, card), (Shown{c.image, c.frame})) << what;
            EXPECT_DOUBLE_EQ(card->GetAlpha(), c.alpha) << what;
            EXPECT_EQ(card->GetPicture()->GetSprite()->GetTint(), c.tint) << what;
            EXPECT_DOUBLE_EQ(card->GetPicture()->GetWidth(), c.w) << what;
            EXPECT_DOUBLE_EQ(card->GetPicture()->GetHeight(), c.h) << what;
            EXPECT_DOUBLE_EQ(card->GetPicture()->GetAngle(), c.angle) << what;
            // The flag follows the id even in the pile, where card 215 is drawn with its plain
            // face and full alpha.
            EXPECT_EQ(card->m_bTopCard, c.card == 215) << what;
            EXPECT_EQ(card->m_bCalledCard, c.card == CALLED) << what;
        }
        // A cleared throw and any unknown state hide the card.
        for (int state : {3, 7, -1}) {
            card->m_nState = state;
            card->Redraw();
            EXPECT_FALSE(card->IsShown()) << state;
        }
        // Without a called card no card without id counts as the called card.
        view.GetTableInfo()->Start.nSpecialCard = -1;
        // After this reset the card's id is -1, the same value as the table's, so equality alone
        // would mark it.
        card->Reset();
        card->Redraw();
        EXPECT_FALSE(card->m_bCalledCard);
    });
}

TEST_F(CardTest, MarksOfTheOwnHandInTheirOrder)
{
    constexpr DWORD NONE = 0xFF00FF, RED50 = 0x50FF0000, RED = 0x00FF0000, BLUE = 0x000000FF;
    struct Case {
        // The rows fix the precedence. Card 215 stays blue whatever marks are set; then grey wins
        // over drag, and drag over hover. With drag and hover together the alpha is therefore 0.7,
        // not 0.9.
        int card;
        bool drag, hover, grey;
        double alpha;
        DWORD tint;
    } const cases[] = {
        {5, false, false, false, 1.0, NONE},  {5, true, false, false, 0.7, RED50}, {5, false, true, false, 0.9, RED50},
        {5, true, true, false, 0.7, RED50},   {5, false, false, true, 0.7, RED},   {5, true, true, true, 0.7, RED},
        {215, true, false, false, 0.7, BLUE}, {215, false, true, true, 0.7, BLUE},
    };
    WithTable([&](TableApp&, CVkBrGameView& view) {
        CVkBrCard* card = MakeCard(view);
        SetMode(view, card, 3);
        for (const Case& c : cases) {
            // There is no reset between rows, so every field that varies is written each time.
            card->m_nState = CARD_STATE_HAND;
            card->m_nSeat = 0;
            card->m_nCardID = c.card;
            card->m_bFaceUp = TRUE;
            card->m_bDragMark = c.drag;
            card->m_bHoverMark = c.hover;
            card->m_bGreyMark = c.grey;
            card->Redraw();
            EXPECT_DOUBLE_EQ(card->GetAlpha(), c.alpha) << c.card << c.drag << c.hover << c.grey;
            EXPECT_EQ(card->GetPicture()->GetSprite()->GetTint(), c.tint) << c.card << c.drag << c.hover << c.grey;
        }
        // The marks belong to the own hand's faces: another seat or a back draws plainly.
        card->m_nCardID = 5;
        card->m_nSeat = 2;
        card->Redraw();
        EXPECT_DOUBLE_EQ(card->GetAlpha(), 1.0);
        // Back at the own seat, so that only the missing face can suppress the marks.
        card->m_nSeat = 0;
        card->m_bFaceUp = FALSE;
        card->Redraw();
        EXPECT_DOUBLE_EQ(card->GetAlpha(), 1.0);
        EXPECT_EQ(card->GetPicture()->GetSprite()->GetTint(), NONE);
    });
}

TEST_F(CardTest, BadgeInTheHandFromOneAndOnTheTableFromFive)
{
    struct Case {
        // A badge needs a known id and a count up to 36. It starts at 1 in the hand but at 5 on
        // the table, and the pile has none.
        int state, card, count;
        bool shown;
    } const cases[] = {
        {1, 5, 0, false}, {1, 5, 1, true}, {1, 5, 36, true}, {1, 5, 37, false}, {1, -1, 3, false},
        {2, 5, 4, false}, {2, 5, 5, true}, {2, 5, 36, true}, {2, 5, 37, false}, {0, 5, 8, false},
    };
    WithTable([&](TableApp&, CVkBrGameView& view) {
        CVkBrCard* card = MakeCard(view);
        SetMode(view, card, 4);
        NumberText* badge = card->GetBadge();
        ASSERT_NE(badge, nullptr);
        for (const Case& c : cases) {
            card->m_nState = c.state;
            card->m_nSeat = 0;
            card->m_nPosition = 3;
            card->m_nGroupCount = 10;
            card->m_nCardID = c.card;
            card->m_bFaceUp = TRUE;
            card->m_nBadgeCount = c.count;
            card->Redraw();
            const std::string what =
                std::to_string(c.state) + "/" + std::to_string(c.card) + "/" + std::to_string(c.count);
            EXPECT_EQ(badge->IsShown() != 0, c.shown) << what;
            // A hidden badge is also set back to 0, not just made invisible.
            EXPECT_EQ(badge->GetValue(), c.shown ? c.count : 0) << what;
            if (!c.shown)
                continue;
            // In the picture's lower left corner, just above it.
            PictureObject* picture = card->GetPicture();
            // The cast drops the fraction: a left edge of 100 and a badge 15 wide give 111.5, so x
            // is 111.
            EXPECT_DOUBLE_EQ(badge->GetX(), static_cast<int>(picture->GetLeft() + badge->GetWidth() / 2 + 4)) << what;
            EXPECT_DOUBLE_EQ(badge->GetY(), static_cast<int>(picture->GetBottom() - badge->GetHeight() / 2 - 3))
                << what;
            EXPECT_GT(badge->GetDepth(), picture->GetDepth()) << what;
            // Neighbouring cards are at least 1 apart in depth, so a badge less than 0.001 in
            // front of its own card still lies behind the next one.
            EXPECT_LT(badge->GetDepth(), picture->GetDepth() + 0.001) << what;
        }
        // A cleared throw keeps its badge as it was.
        card->m_nState = CARD_STATE_THROWN;
        // The card still has id 5 from the last row, and 5 is the lowest count that shows on the
        // table, so there is a badge value to keep.
        card->m_nBadgeCount = 5;
        card->Redraw();
        card->m_nState = CARD_STATE_CLEARED;
        card->Redraw();
        EXPECT_EQ(badge->GetValue(), 5);
    });
}

TEST_F(CardTest, InputBindingsGoToTheView)
{
    // Paired by index with the event ids below; the order of both arrays must stay the same.
    const DWORD inputs[] = {EVENT_LBUTTON_DOWN, EVENT_LBUTTON_UP,  EVENT_RBUTTON_DOWN,
                            EVENT_LDRAG,        EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE};
    const DWORD events[] = {80000116, 80000117, 80000118, 80000119, 80000121, 80000122};
    WithTable([&](TableApp&, CVkBrGameView& view) {
        // Not built with MakeCard, whose reset would remove the bindings that this test wants to
        // see first.
        auto* card = new CVkBrCard;
        view.AddToScene(card); // made bound, as the view makes its cards
        auto check = [&](bool on, bool drag, const char* what) {
            for (size_t k = 0; k < 6; ++k) {
                const ObjectEvent* b = card->GetPicture()->FindEventBinding(inputs[k]);
                // Drag is the one input that can be missing while the others are bound.
                const bool expected = on && (drag || inputs[k] != EVENT_LDRAG);
                // A failure here leaves only the lambda; the later steps of the test still run.
                ASSERT_EQ(b != nullptr, expected) << what << " " << inputs[k];
                if (!b)
                    continue;
                EXPECT_EQ(b->dwTargetId, view.GetId()) << what;
                EXPECT_EQ(b->dwEventId, events[k]) << what;
                // The card itself travels as the first parameter, which lets the view tell which
                // card sent the event.
                EXPECT_EQ(b->param1, ParamOf(card)) << what;
            }
        };
        check(true, true, "created");
        card->EnableInput(FALSE);
        check(false, false, "off");
        // Starts from no bindings at all, so the five that appear come from this call.
        card->EnableInputNoDrag(TRUE);
        check(true, false, "no drag");
        card->EnableInput(TRUE);
        check(true, true, "on again");
        card->Reset();
        check(false, false, "reset");
        // Binds again after the reset, so that ClearMarks has something to remove.
        card->EnableInput(TRUE);
        card->m_bTopCard = card->m_bCalledCard = TRUE;
        card->m_nBadgeCount = 3;
        card->ClearMarks();
        check(false, false, "marks cleared");
        EXPECT_FALSE(card->m_bTopCard || card->m_bCalledCard || card->m_nBadgeCount);
    });
}

TEST_F(CardTest, FlightsEndInTheHandOrAtTheThrow)
{
    WithTable([&](TableApp& app, CVkBrGameView& view) {
        CVkBrCard* card = MakeCard(view);
        SetMode(view, card, 3);
        // Dealt to the own chair: face up; to another chair or while watching: no id, back.
        struct Case {
            int chair;
            BOOL lookOn;
            bool faceUp;
        } const cases[] = {{2, FALSE, true}, {3, FALSE, false}, {2, TRUE, false}};
        for (const Case& c : cases) {
            // The own chair is 2, so the chair field alone decides between the first two cases.
            app.nChair = 2;
            app.bLookOn = c.lookOn;
            card->Reset();
            card->m_nCardID = 40;
            card->m_nChair = c.chair;
            // Counts seats from the own chair: chair 2 gives 0 and chair 3 gives 1. Adding 5 keeps
            // the remainder from going negative for lower chairs.
            card->m_nSeat = (c.chair - 2 + 5) % 5;
            card->m_nPosition = 0;
            card->m_nGroupCount = 1;
            card->m_bFlying = TRUE;
            EXPECT_EQ(card->OnEvent(ObjectEvent{card->GetId(), CARD_EVENT_DEALT, 0, 0}), 1u);
            EXPECT_EQ(card->m_nState, CARD_STATE_HAND);
            EXPECT_FALSE(card->m_bFlying);
            EXPECT_EQ(card->m_bFaceUp != 0, c.faceUp) << c.chair << c.lookOn;
            // A card that the player may not see loses its id on arrival, so 40 becomes -1.
            EXPECT_EQ(card->m_nCardID, c.faceUp ? 40 : -1) << c.chair << c.lookOn;
            EXPECT_TRUE(card->IsShown());
        }
        // A flying thrown card is drawn where it is; the landing moves it to its place.
        app.bLookOn = FALSE;
        card->Reset();
        card->m_nState = CARD_STATE_THROWN;
        card->m_nCardID = 7;
        card->m_nSeat = 0;
        card->m_nPosition = 0;
        card->m_nGroupCount = 1;
        // A spot away from the throw's place, so that staying there and landing can be told apart.
        card->MoveTo(100, 100);
        card->m_bFlying = TRUE;
        card->Redraw();
        EXPECT_DOUBLE_EQ(card->GetX(), 100);
        // While the card flies, the redraw stores its destination but does not move it there; x is
        // still 100.
        const POINT stored{card->m_nCenterX, card->m_nCenterY};
        POINT place;
        card->GetThrowPosition(&place);
        EXPECT_EQ(stored.x, place.x);
        EXPECT_EQ(card->OnEvent(ObjectEvent{card->GetId(), CARD_EVENT_LANDED, 0, 0}), 1u);
        EXPECT_FALSE(card->m_bFlying);
        EXPECT_DOUBLE_EQ(card->GetX(), place.x);
        EXPECT_DOUBLE_EQ(card->GetY(), place.y);
    });
}

TEST_F(CardTest, DragSelectionAndResetFields)
{
    WithTable([&](TableApp&, CVkBrGameView& view) {
        // Built directly because the values before the first reset are part of the check.
        auto* card = new CVkBrCard;
        EXPECT_TRUE(card->m_bSelected) << "selected until the first reset";
        EXPECT_EQ(card->m_nCenterX, -10000);
        view.AddToScene(card);
        card->Reset();
        EXPECT_FALSE(card->m_bSelected);
        EXPECT_EQ(card->m_nCardID, -1);
        EXPECT_EQ(card->m_nPosition, -1);
        EXPECT_EQ(card->m_nState, CARD_STATE_PILE);
        SetMode(view, card, 2);
        card->m_nState = CARD_STATE_HAND;
        card->m_nSeat = 0;
        card->m_nCardID = 5;
        card->m_bFaceUp = TRUE;
        card->m_nGroupCount = 1;
        card->m_nPosition = 0;
        // Set by hand so that the clearing of the mark can be observed.
        card->m_bDragMark = TRUE;
        card->SelectByDrag();
        EXPECT_TRUE(card->m_bSelected);
        EXPECT_FALSE(card->m_bDragMark);
        // The equality relies on the view's clock standing still between the two calls.
        EXPECT_EQ(card->m_dwSelectTime, view.Now());
        const double raised = card->GetY();
        card->m_bDragMark = TRUE;
        card->Unselect();
        EXPECT_FALSE(card->m_bSelected || card->m_bDragMark);
        // The y axis points down, so dropping back into the row adds 10.
        EXPECT_DOUBLE_EQ(card->GetY(), raised + 10) << "a selected card stands 10 pixels higher";
        // The value is the id modulo 54: 215 is 3 * 54 + 53, and 54 starts again at 0. The missing
        // id -1 stays -1.
        EXPECT_EQ(card->GetCardValue(215), 53);
        EXPECT_EQ(card->GetCardValue(54), 0);
        EXPECT_EQ(card->GetCardValue(-1), -1);
    });
}

} // namespace
