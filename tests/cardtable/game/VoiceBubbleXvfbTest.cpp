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
#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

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
    const std::string xvfb = FindOnPath("Xvfb");
    const std::string xwd = FindOnPath("xwd");
    if (xvfb.empty() || xwd.empty())
        GTEST_SKIP() << "needs Xvfb and xwd (Debian packages xvfb and x11-apps)";
    XServer server;
    ASSERT_TRUE(server.Start(xvfb, 1280, 900)) << "Xvfb did not start";
    EnvironmentValue display("DISPLAY", server.Display());
    EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    qrwtest::TempFolder folder("voicebubble");
    const std::string shotFile = folder.File("screen.xwd");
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
        auto waitFor = [&](bool bWant) {
            int nYellow = -1;
            for (int attempt = 0; attempt < 100; ++attempt) {
                noticetest::Pass(20);
                std::optional<XScreenshot> shot = XScreenshot::Take(xwd, server.Display(), shotFile);
                if (!shot)
                    return -1;
                nYellow = YellowPixels(*shot, textRect());
                if ((nYellow > 20) == bWant)
                    break;
                Sleep(50);
            }
            return nYellow;
        };
        EXPECT_LE(waitFor(false), 20) << "no bubble before the phrase";

        app.Dispatch(GR_VOICE_PHRASE, noticetest::Bytes(VoiceRecord{3, 0}));
        EXPECT_GT(waitFor(true), 20) << "the phrase in the bubble of seat 3";

        noticetest::Pass(5000);
        EXPECT_LE(waitFor(false), 20) << "gone after five seconds";
    });
}

} // namespace
