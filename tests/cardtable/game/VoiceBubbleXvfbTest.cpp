// A voice phrase where a user sees it: the game's main window on a private Xvfb screen,
// the phrase notification fed through the game's sink, the screen read back with xwd.
// The speaker's bubble shows its text in the bubble's yellow beside the seat and is gone
// five seconds later.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cardtable/game/ChatTables.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/objects/CanvasObject.h"
#include "platform/display/DisplayWindows.h"
#include "tests/cardtable/game/NoticeTestKit.h"
#include "tests/support/XTestScreen.h"

namespace {

using noticetest::NoticeApp;

class VoiceBubbleXvfbTest : public noticetest::NoticeFixture {};

// Screen pixels of the rectangle near the bubble's text colour (0x01CFFB: R FB, G CF, B 01).
int YellowPixels(const XScreenshot& shot, RECT rc)
{
    int n = 0;
    for (int y = std::max<LONG>(rc.top, 0); y < std::min<LONG>(rc.bottom, shot.Height()); ++y)
        for (int x = std::max<LONG>(rc.left, 0); x < std::min<LONG>(rc.right, shot.Width()); ++x) {
            const auto c = shot.Rgb(x, y);
            n += c[0] > 0xC0 && c[1] > 0x90 && c[2] < 0x60 ? 1 : 0;
        }
    return n;
}

TEST_F(VoiceBubbleXvfbTest, APhraseBubbleShowsBesideTheSeatForFiveSeconds)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(1280, 900)) << "Xvfb did not start";
    X11LeaksIgnored leaksIgnored;

    WithTable([&](NoticeApp& app, CVkBrGameView& view) {
        view.Layout();
        auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(view.GetBoardOfChair(3));
        ASSERT_NE(pBoard, nullptr);
        CanvasObject* pText = pBoard->GetBubbleText();
        const HWND hwnd = app.Hwnd();
        auto textRect = [&] {
            POINT a{LONG(pText->GetLeft()), LONG(pText->GetTop())};
            POINT b{LONG(pText->GetRight()), LONG(pText->GetBottom())};
            ClientToScreen(hwnd, &a);
            ClientToScreen(hwnd, &b);
            return RECT{a.x, a.y, b.x, b.y};
        };
        // The X server draws in its own time: look again until the screen says `want`.
        // Empty when it did, else the yellow pixels the screen showed last.
        auto waitFor = [&](bool bWant) -> std::string {
            if (screen.WaitForShot(
                    [&](const XScreenshot& shown) { return (YellowPixels(shown, textRect()) > 20) == bWant; },
                    {.step = [] { noticetest::Pass(20); }, .seconds = 10}))
                return {};
            const std::optional<XScreenshot>& seen = screen.LastMiss();
            return seen ? std::to_string(YellowPixels(*seen, textRect())) + " yellow pixels" : "no screenshot";
        };
        EXPECT_EQ(waitFor(false), "") << "no bubble before the phrase";

        app.Dispatch(GR_VOICE_PHRASE, noticetest::Bytes(VoiceRecord{3, 0}));
        EXPECT_EQ(waitFor(true), "") << "the phrase in the bubble of seat 3";

        noticetest::Pass(5000);
        EXPECT_EQ(waitFor(false), "") << "gone after five seconds";
    });
}

} // namespace
