// Voice phrases and chat bubbles on the headless table: the voice box, the phrase's sound
// by the speaker's sex and its bubble (the speaker's own too), the bubbles of seated
// players' chat lines, and the bubble itself: its places, its tail pointing at its seat,
// faces, wrapping, five seconds and the 600-pixel floor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cardtable/game/ChatTables.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/game/VoiceBox.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/MenuItem.h"
#include "engine/objects/PictureObject.h"
#include "tests/cardtable/game/NoticeTestKit.h"

namespace {

using noticetest::Bytes;
using noticetest::NoticeApp;
using noticetest::Pass;

// The tests send the view the messages a server would send, a voice phrase or a chat line, and
// read which players' bubbles show and with what text. The later ones call ShowChat on a board
// directly and measure the bubble, its text canvas and its faces. Messages name a chair or a user,
// while places belong to seats, so the helpers find boards by chair and the geometry tests by
// seat. ShowChat replaces the earlier text, its faces and its time limit, and it works only while
// the view is at least 600 pixels high.
constexpr DWORD EV_VOICE_BUTTON = 80000162;

class VoiceBubbleTest : public noticetest::NoticeFixture {};

// Looks a board up by chair, not by seat. The cast gives null when the chair has no board of this
// type, so callers must pass a chair from 0 to 4.
CVkBrPlayerBoard* BoardOf(CVkBrGameView& view, int nChair)
{
    return dynamic_cast<CVkBrPlayerBoard*>(view.GetBoardOfChair(nChair));
}

// The chairs whose bubble is shown, with its text.
std::vector<std::pair<int, std::string>> Bubbles(CVkBrGameView& view)
{
    std::vector<std::pair<int, std::string>> shown;
    // Walks the chairs in rising order, so expected lists must be sorted by chair. A bubble shown
    // with an empty text still counts and gives an entry with "".
    for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
        CVkBrPlayerBoard* pBoard = BoardOf(view, nChair);
        if (pBoard->GetBubble()->IsShown())
            shown.emplace_back(nChair, pBoard->GetChatText());
    }
    return shown;
}

// Packs the chair and the phrase index into the message body without checking them, so a test can
// send values out of range.
std::string Voice(int nChair, int nPhrase) { return Bytes(VoiceRecord{nChair, nPhrase}); }

PlayerStatusNotice ChatLine(int nUserID, int nKind, const char* pszText)
{
    PlayerStatusNotice notice{};
    notice.nUserID = nUserID;
    notice.nKind = nKind;
    // Copies no terminator. The zeroed record supplies it, and the limit of one byte less than the
    // field keeps the last zero even for a text that is too long.
    std::memcpy(notice.szText, pszText, std::min(std::strlen(pszText), sizeof notice.szText - 1));
    return notice;
}

TEST_F(VoiceBubbleTest, TheVoiceBoxListsThePhrases)
{
    WithTable([](NoticeApp&, CVkBrGameView& view) {
        view.CreateVoiceBox();
        auto* pBox = dynamic_cast<CVoiceBox*>(view.GetVoiceBox());
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->GetItemCount(), static_cast<int>(VOICE_PHRASE_COUNT));
        // The box puts a space before each phrase, so a caption is not equal to the table's text.
        for (int i = 0; i < static_cast<int>(VOICE_PHRASE_COUNT); ++i)
            EXPECT_EQ(pBox->GetItem(i)->Caption(), std::string(" ") + kVoicePhrases[i]) << i;
        // The close button stands on the title's line, well clear of the first phrase below it.
        Button* pClose = nullptr;
        // The close button is not one of the items, so it is searched among the panel's children
        // by the event its click sends.
        for (const ChildLink& link : pBox->GetTarget()->GetChildLinks())
            if (auto* pButton = dynamic_cast<Button*>(link.pChild);
                pButton && pButton->GetClickEvent().dwEventId == VKBR_EVENT_VOICE_CLOSE)
                pClose = pButton;
        ASSERT_NE(pClose, nullptr);
        EXPECT_GE(pClose->GetTop(), pBox->GetTop());
        // Adding 8 to the bottom edge demands a gap of at least 8 pixels above the first phrase.
        EXPECT_LE(pClose->GetBottom() + 8, pBox->GetItem(0)->GetTop());
        // The right edge less half the width is the button's centre, so this puts the centre 26
        // pixels left of the box's right edge, whatever the button's size.
        EXPECT_DOUBLE_EQ(pClose->GetRight() + 26 - pClose->GetWidth() / 2, pBox->GetRight());
    });
    // Needs a new table: in the first one the box already exists, and its making on the first
    // press could not be seen.
    WithTable([](NoticeApp&, CVkBrGameView& view) {
        view.OnEvent(ObjectEvent{view.GetId(), EV_VOICE_BUTTON, 0, 0});
        GameObject* pBox = view.GetVoiceBox();
        ASSERT_NE(pBox, nullptr) << "made on first use";
        EXPECT_TRUE(pBox->IsShown());
        view.OnEvent(ObjectEvent{view.GetId(), EV_VOICE_BUTTON, 0, 0});
        EXPECT_FALSE(pBox->IsShown()) << "the button toggles the one box";
        EXPECT_EQ(view.GetVoiceBox(), pBox);
    });
}

TEST_F(VoiceBubbleTest, ThePhraseSoundsInTheSpeakersVoice)
{
    PlayerRecord woman{}, man{};
    // A value of 1 in this field selects the woman's voice. The zeroed record and a null player
    // both get the man's.
    woman.nInfoWord68 = 1;
    const std::string phrase = kVoicePhrases[3];
    // The file name contains the phrase itself, so changing a text in the phrase table also
    // changes the sound file that is looked for.
    EXPECT_EQ(CVkBrGameView::GetVoiceSound(&woman, 3), "women_zc_" + phrase + ".ogg");
    EXPECT_EQ(CVkBrGameView::GetVoiceSound(&man, 3), "man_zc_" + phrase + ".ogg");
    EXPECT_EQ(CVkBrGameView::GetVoiceSound(nullptr, 3), "man_zc_" + phrase + ".ogg");
    // Phrases run from 0 to 11. Index 12 is the first one outside and gives an empty name instead
    // of reading past the table.
    EXPECT_EQ(CVkBrGameView::GetVoiceSound(&woman, 12), "");
}

TEST_F(VoiceBubbleTest, APhraseShowsInTheSpeakersBubbleTheOwnToo)
{
    // Covers both ends of each range: chairs 0 to 4 and phrases 0 to 11 are valid, and the values
    // just outside, -1 with 5 or 12, must show nothing at all.
    const struct {
        const char* what;
        int nChair, nPhrase;
        bool bShown;
    } cases[] = {
        {"another chair", 3, 5, true}, {"the own chair", 0, 11, true}, {"phrase 12", 3, 12, false},
        {"phrase -1", 3, -1, false},   {"chair 5", 5, 0, false},       {"chair -1", -1, 0, false},
    };
    for (const auto& c : cases) {
        // Every case gets its own table, so a bubble left from the case before cannot be taken for
        // this one's.
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            app.Dispatch(GR_VOICE_PHRASE, Voice(c.nChair, c.nPhrase));
            std::vector<std::pair<int, std::string>> expected;
            // The table may be indexed only for a valid case, since -1 and 12 lie outside it.
            if (c.bShown)
                expected.emplace_back(c.nChair, kVoicePhrases[c.nPhrase]);
            EXPECT_EQ(Bubbles(view), expected) << c.what;
        });
    }
}

TEST_F(VoiceBubbleTest, SeatedPlayersChatLinesShowInTheirBubbles)
{
    // The text starts after the first '>' and loses its last two bytes, the line end. "x><c=255>红"
    // therefore keeps its second '>', and its '<' becomes the full-width sign, so it is shown as
    // text and not read as a tag. A single byte leaves an empty text, but the bubble still shows.
    const struct {
        const char* what;
        int nUserID, nKind;
        const char* text;
        std::vector<std::pair<int, std::string>> shown;
    } cases[] = {
        {"after the badge", 1002, 8, "丙说>好牌\r\n", {{2, "好牌"}}},
        {"no '>'", 1002, 8, "好牌啊\r\n", {{2, "好牌啊"}}},
        {"shorter than two bytes", 1002, 8, "a", {{2, ""}}},
        {"its '<' neutralised", 1001, 8, "x><c=255>红\r\n", {{1, "＜c=255>红"}}},
        {"a watcher", 5000, 8, "看看\r\n", {}},
        {"an unknown user", 4242, 8, "看看\r\n", {}},
        {"another kind", 1002, 7, "好牌\r\n", {}},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            app.Watch(5000, 2, "看客");
            app.Dispatch(211200, Bytes(ChatLine(c.nUserID, c.nKind, c.text)));
            EXPECT_EQ(Bubbles(view), c.shown) << c.what;
        });
    }
}

TEST_F(VoiceBubbleTest, TheChatTextIsReadOnlyInsideTheBody)
{
    WithTable([](NoticeApp& app, CVkBrGameView& view) {
        // 40 bytes: four bytes of text, no terminator in the body.
        const std::string body = Bytes(ChatLine(1002, 8, "好牌啊啊啊\r\n")).substr(0, 40);
        // The last two bytes are cut off as if they were a line end, so the four bytes of text
        // leave one two-byte character. Any more in the result would mean reading past the body.
        app.Dispatch(211200, body);
        EXPECT_EQ(Bubbles(view), (std::vector<std::pair<int, std::string>>{{2, "好"}}));
    });
}

TEST_F(VoiceBubbleTest, BubblesStandByTheirSeats)
{
    // L, T, W, H = 0, 0, 1000, 700; bh 44; half the bubble 93.5 x 70.
    const struct {
        // Each place is the bubble's centre. Seat 2 at 134 reaches from 40.5 to 227.5, and seat 3
        // at 866 mirrors it across the 1000-pixel table, so no bubble has to be moved in here.
        int nSeat;
        double x, y;
    } kPlaces[] = {{0, 250, 436}, {1, 267, 255}, {2, 134, 142}, {3, 866, 142}, {4, 732, 260}};
    WithTable([&](NoticeApp&, CVkBrGameView& view) {
        for (const auto& p : kPlaces) {
            CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(p.nSeat);
            // Checked before the first ShowChat on each board; afterwards the bubble would be
            // visible anyway.
            EXPECT_FALSE(pBoard->GetBubble()->IsShown()) << p.nSeat << ": hidden until a text";
            pBoard->ShowChat("你好");
            CanvasObject* pBubble = pBoard->GetBubble();
            EXPECT_DOUBLE_EQ(pBubble->GetWidth(), 187) << p.nSeat;
            EXPECT_DOUBLE_EQ(pBubble->GetHeight(), 140) << p.nSeat;
            EXPECT_DOUBLE_EQ(pBubble->GetX(), p.x) << p.nSeat;
            EXPECT_DOUBLE_EQ(pBubble->GetY(), p.y) << p.nSeat;
            EXPECT_DOUBLE_EQ(pBubble->GetDepth(), 2000.0) << p.nSeat;
            EXPECT_TRUE(pBubble->IsShown());
            EXPECT_TRUE(pBoard->GetBubbleText()->IsShown()) << "the text canvas shows with it";
            EXPECT_DOUBLE_EQ(pBoard->GetBubbleText()->GetX(), p.x) << "centred on the bubble";
        }
    });
}

// The table views of the full-screen window: at 1280 x 1024 and at 1024 x 768 beside the side
// column (which starts 8 pixels right of the view, past the splitter), and at 1024 x 768 with
// the column folded away.
struct TableSize {
    const char* name;
    RECT view;
    int nSideLeft;
};
// With the column open its left edge is the view's right plus 8: 984 + 8 = 992 and 762 + 8 = 770.
// Folded away, the limit is the screen width of 1024, 12 pixels past the view.
constexpr TableSize kTableSizes[] = {{"1280x1024", {4, 25, 984, 1020}, 992},
                                     {"1024x768", {4, 25, 762, 764}, 770},
                                     {"1024x768 folded", {4, 25, 1012, 764}, 1024}};

TEST_F(VoiceBubbleTest, EachBubblesTailPointsAtItsSeat)
{
    // The tail is the drawn bubble's ink farthest from its middle; from the middle it points at
    // the seat's name plate, within 45 degrees, at every size (a bubble moved in to fit too).
    WithTable([&](NoticeApp&, CVkBrGameView& view) {
        for (const TableSize& size : kTableSizes) {
            view.SetRect(size.view);
            // The rectangle changes on a table that is already laid out, so the seats must be
            // placed again before the bubbles are measured against them.
            view.Layout();
            for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat) {
                CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(nSeat);
                pBoard->ShowChat("你好");
                CanvasObject* pBubble = pBoard->GetBubble();
                const double cx = pBubble->GetWidth() / 2, cy = pBubble->GetHeight() / 2;
                double dFarthest = -1, dTipX = 0, dTipY = 0;
                // Searches the whole bubble for the solid pixel farthest from the centre. Squared
                // distances are enough for the comparison and need no root.
                for (int y = 0; y < static_cast<int>(pBubble->GetHeight()); ++y)
                    for (int x = 0; x < static_cast<int>(pBubble->GetWidth()); ++x) {
                        // Adding 0.5 measures from the middle of the pixel. Without it the left
                        // and upper sides would count as slightly farther than the right and lower
                        // ones.
                        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                        // Pixels less than half opaque are left out, so a soft edge or shadow
                        // cannot pass for the tip of the tail.
                        if (pBubble->GetPixelAlpha(x, y) >= 128 && dx * dx + dy * dy > dFarthest) {
                            dFarthest = dx * dx + dy * dy;
                            dTipX = dx;
                            dTipY = dy;
                        }
                    }
                // The value starts at -1 and stays there if no pixel is solid enough, so an
                // undrawn bubble fails here and not with a meaningless angle.
                ASSERT_GT(dFarthest, 0) << nSeat << ": the bubble is bare";
                GameObject* pPlate = pBoard->GetTarget();
                const double dToSeat = std::atan2(pPlate->GetY() - pBubble->GetY(), pPlate->GetX() - pBubble->GetX());
                const double dToTip = std::atan2(dTipY, dTipX);
                // The remainder brings the difference into the range from -180 to 180 degrees.
                // Directions of 170 and -170 differ by 340 as plain numbers, but by only 20 in
                // truth.
                EXPECT_LT(std::abs(std::remainder(dToSeat - dToTip, 2 * M_PI)), M_PI / 4)
                    << size.name << " seat " << nSeat << ": the tail points at " << dToTip * 180 / M_PI
                    << " degrees, the seat lies at " << dToSeat * 180 / M_PI;
            }
        }
    });
}

TEST_F(VoiceBubbleTest, ABubbleComesInsideANarrowTableOnlyAsFarAsItMust)
{
    // bh 44, half the bubble 93.5 x 70. At 1280 x 1024 every bubble stands where the seats'
    // offsets put it; at 1024 x 768 those put the top seats' off the screen's left edge (57 -
    // 93.5) and over the side column (709 + 93.5): each comes in to the table's edge, no further.
    const struct {
        const TableSize& size;
        // Centres by seat. In the 1024 x 768 view the left limit is 4 + 93.5 = 97.5 and the right
        // one 762 - 93.5 = 668.5, which are exactly the places of seats 2 and 3. With the column
        // folded, seat 3 ends at 876 + 93.5 = 969.5, inside 1012, and stays where its offset puts
        // it.
        double x[VKBR_CHAIRS], y[VKBR_CHAIRS];
    } kCases[] = {
        {kTableSizes[0], {244, 271, 131, 857, 716}, {756, 427, 167, 167, 432}},
        {kTableSizes[1], {133, 271, 97.5, 668.5, 494}, {500, 299, 167, 167, 304}},
        {kTableSizes[2], {258, 271, 140, 876, 744}, {500, 299, 167, 167, 304}},
    };
    WithTable([&](NoticeApp&, CVkBrGameView& view) {
        for (const auto& c : kCases) {
            const RECT& rc = c.size.view;
            view.SetRect(rc);
            view.Layout();
            for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat) {
                CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(nSeat);
                pBoard->ShowChat("快点出牌啊，我等到花儿都谢了");
                const std::string what = std::string(c.size.name) + " seat " + std::to_string(nSeat);
                // The casts give both pointers one type, which the braced list needs. The text
                // canvas is checked as well, since it is a separate object and could stay behind
                // when the bubble is moved in.
                for (GameObject* p : {static_cast<GameObject*>(pBoard->GetBubble()),
                                      static_cast<GameObject*>(pBoard->GetBubbleText())}) {
                    EXPECT_TRUE(p->IsShown()) << what;
                    EXPECT_GE(p->GetLeft(), rc.left) << what << ": off the screen's left";
                    EXPECT_GE(p->GetTop(), rc.top) << what;
                    EXPECT_LE(p->GetRight(), rc.right) << what << ": out of the table";
                    EXPECT_LE(p->GetBottom(), rc.bottom) << what;
                    // Stricter than the check against the table's edge: the bubble may touch the
                    // table's edge but not the column's.
                    EXPECT_LT(p->GetRight(), c.size.nSideLeft) << what << ": over the side column";
                }
                EXPECT_DOUBLE_EQ(pBoard->GetBubble()->GetX(), c.x[nSeat]) << what;
                EXPECT_DOUBLE_EQ(pBoard->GetBubble()->GetY(), c.y[nSeat]) << what;
            }
        }
    });
}

TEST_F(VoiceBubbleTest, FacesStandAfterTheTextAndWrapOrDropAtTheEdge)
{
    const std::string face = kEmoticonCodes[0];
    WithTable([&](NoticeApp&, CVkBrGameView& view) {
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(1);
        CanvasObject* pText = pBoard->GetBubbleText();

        pBoard->ShowChat(face);
        ASSERT_EQ(pBoard->GetBubbleFaces().size(), 1u);
        PictureObject* pFace = pBoard->GetBubbleFaces()[0];
        // A face with no text before it has its centre 24 pixels right of and below the text
        // canvas's corner, cut to whole pixels.
        EXPECT_DOUBLE_EQ(pFace->GetX(), static_cast<int>(pText->GetLeft() + 24));
        EXPECT_DOUBLE_EQ(pFace->GetY(), static_cast<int>(pText->GetTop() + 24));
        EXPECT_GT(pFace->GetDepth(), pText->GetDepth());
        EXPECT_TRUE(pFace->IsShown());

        pBoard->ShowChat("我我" + face);
        ASSERT_EQ(pBoard->GetBubbleFaces().size(), 1u) << "the faces of the old text go";
        // Two characters stand before the face, so its shift beyond the 24 pixels, halved, is the
        // width of one character. The bounds are wide because that width depends on the font.
        const double dWide = (pBoard->GetBubbleFaces()[0]->GetX() - pText->GetLeft() - 24) / 2;
        EXPECT_GT(dWide, 5);
        EXPECT_LT(dWide, 20);

        pBoard->ShowChat(face + face + face + face);
        EXPECT_EQ(pBoard->GetBubbleFaces().size(), 3u) << "the fourth wraps to y 82, below the canvas";

        pBoard->ShowChat("#甲乙丙");
        EXPECT_TRUE(pBoard->GetBubbleFaces().empty()) << "not a code: drawn as text";
        // The code is found behind other text too, not only at the start. A '#' followed by other
        // characters does not count.
        EXPECT_EQ(CVkBrPlayerBoard::HasFaceCode(("好" + face).c_str()), 1);
        EXPECT_EQ(CVkBrPlayerBoard::HasFaceCode("#甲乙"), 0);
    });
}

TEST_F(VoiceBubbleTest, TheBubbleHidesFiveSecondsAfterItsLastText)
{
    WithTable([](NoticeApp&, CVkBrGameView& view) {
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(2);
        pBoard->ShowChat(std::string("一") + kEmoticonCodes[1]);
        // Time line: the first text would end at 5000, the second is set at 3000 and ends at 8000.
        // The checks fall at 7900 and 8100, so a timer left running from the first text would hide
        // the bubble too early and fail the first of them.
        Pass(3000);
        pBoard->ShowChat("二");
        Pass(4900);
        EXPECT_TRUE(pBoard->GetBubble()->IsShown()) << "the second text keeps its five seconds";
        EXPECT_EQ(pBoard->GetChatText(), "二");
        Pass(200);
        EXPECT_FALSE(pBoard->GetBubble()->IsShown());
        // The faces are separate pictures and have to go with the bubble, or they would stay on
        // the table alone.
        EXPECT_TRUE(pBoard->GetBubbleFaces().empty());
    });
}

TEST_F(VoiceBubbleTest, NoBubbleBelowSixHundredPixels)
{
    WithTable([](NoticeApp&, CVkBrGameView& view) {
        CVkBrPlayerBoard* pBoard = view.GetVkBrBoard(0);
        // One pixel below the limit. Here ShowChat itself must refuse, while the last part of the
        // test hides a bubble that is already showing.
        view.SetRect(RECT{0, 0, 1000, 599});
        pBoard->ShowChat("你好");
        EXPECT_FALSE(pBoard->GetBubble()->IsShown());

        // Exactly 600 is still enough. The text has to be sent again, because the refused one does
        // not appear by itself when the view grows.
        view.SetRect(RECT{0, 0, 1000, 600});
        pBoard->ShowChat("你好");
        EXPECT_TRUE(pBoard->GetBubble()->IsShown());
        view.SetRect(RECT{0, 0, 1000, 599});
        // The rectangle alone is not relied on to hide the bubble; the layout that follows a
        // resize does it.
        view.Layout();
        EXPECT_FALSE(pBoard->GetBubble()->IsShown()) << "a lower layout hides it";
    });
}

} // namespace
