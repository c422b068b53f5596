// The idle table where a player sees it: the game's main window on a private Xvfb screen
// with the default skin, five seated players on their boards and a hand of 20 cards at the
// bottom, read back with xwd.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "cardtable/cardgame/CardSprite.h"
#include "engine/objects/CanvasObject.h"
#include "framework/app/FieldText.h"
#include "tests/cardtable/game/TableTestKit.h"
#include "tests/framework/scene/FrameSceneKit.h"
#include "tests/support/XServerShot.h"

namespace {

using tabletest::TableApp;
using Rgb = std::array<int, 3>;

// Judges the drawn table by its pixels, comparing a shot of the empty table with later ones. The
// fixture looks up the two tools; the test starts the server, points the display variables at it
// and only then makes the window on the UI thread. The first shot must be taken before players and
// cards are put in, since each checked point counts as drawn only when its colour has moved away
// from that shot.
constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 800;

class TableXvfb : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // An empty path stands for a tool that was not found; the test itself decides to skip on
        // it.
        m_xvfb = FindOnPath("Xvfb");
        m_xwd = FindOnPath("xwd");
    }
    std::string m_xvfb, m_xwd;
};

// One channel more than 30 apart is enough. The margin keeps slight shading from counting as a
// change: 100 against 130 is still the same colour, 100 against 131 is not.
bool Differs(const Rgb& a, const Rgb& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 30)
            return true;
    return false;
}

TEST_F(TableXvfb, IdleTableWithFiveBoardsAndAHand)
{
    if (m_xvfb.empty() || m_xwd.empty())
        GTEST_SKIP() << "Xvfb or xwd is not installed (Debian packages xvfb, x11-apps)";
    // Locals are destroyed in reverse order, so the server, declared first, outlives the
    // environment values and the leak guard below.
    XServer server;
    ASSERT_TRUE(server.Start(m_xvfb, SCREEN_W, SCREEN_H)) << "Xvfb did not start";
    // Both variables must be in place before the window is made, because SDL picks its video
    // driver and display when its video part starts.
    EnvironmentValue display("DISPLAY", server.Display());
    EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    const std::string file = (m_dir / "table.xwd").string();
    X11LeaksIgnored ignoreX11Leaks;
    EXPECT_EQ(0, RunEngineUi([&] {
                  qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
                  TableApp app;
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
                  ASSERT_NE(view, nullptr);
                  // The result is empty when no shot could be taken; both waits below treat that
                  // as not ready and try again.
                  auto shot = [&] { return XScreenshot::Take(m_xwd, server.Display(), file); };
                  // The empty table first: the window covers the screen and shows the table.
                  std::optional<XScreenshot> before;
                  ASSERT_TRUE(WaitUntil([&] {
                      RECT table{};
                      view->GetRect(&table);
                      // No shot is tried until the table is at least 600 wide; the assignment
                      // inside the condition keeps the latest shot in `before` for the later
                      // comparison.
                      if (table.right - table.left < 600 || !(before = shot()))
                          return false;
                      const Rgb centre = before->Rgb((table.left + table.right) / 2, (table.top + table.bottom) / 2);
                      return centre[0] + centre[1] + centre[2] > 0; // the root window is black
                  }));

                  for (int nChair = 0; nChair < 5; ++nChair) {
                      PlayerRecord* player = app.GetPlayer(nChair);
                      player->nUserID = 2000 + nChair;
                      player->nChairNO = nChair;
                      SetFieldText(player->szUserName, "玩家" + std::to_string(nChair + 1));
                  }
                  view->RefreshBoards();
                  // 20 cards of the own hand, sorted and counted; no card is called between games.
                  view->GetTableInfo()->Start.nSpecialCard = -1;
                  for (int i = 0; i < 20; ++i) {
                      CCardSprite* card = view->GetCardSprite(i);
                      // Reset comes first because it returns the sprite to an empty card and would
                      // wipe the fields set below.
                      card->Reset();
                      card->m_nChair = 0;
                      card->m_nSeat = 0;
                      card->m_nState = CARD_STATE_HAND;
                      // The ids are the multiples of 7 from 0 to 133, all different; the remainder
                      // changes nothing for 20 cards.
                      card->m_nCardID = i * 7 % 216;
                      card->m_bFaceUp = TRUE;
                      card->UpdateSizeMode();
                  }
                  view->UpdateHandCount(0);
                  view->SortOwnHand(1);

                  // Where the plates and the last card of the hand stand.
                  std::vector<std::pair<std::string, POINT>> points;
                  for (int nSeat = 0; nSeat < 5; ++nSeat) {
                      CCardPlayerBoard* board = view->GetBoard(nSeat);
                      ASSERT_NE(board, nullptr);
                      // The own chair is 0 by default in TableApp, so seat and chair numbers
                      // agree; with own chair 3, seat 0 would show chair 3.
                      ASSERT_EQ(board->GetChair(), nSeat);
                      CanvasObject* plate = board->GetNamePlate();
                      points.push_back({"plate of seat " + std::to_string(nSeat),
                                        POINT{static_cast<LONG>(plate->GetX()), static_cast<LONG>(plate->GetY())}});
                  }
                  CCardSprite* last = nullptr;
                  // After the sort a sprite's index no longer tells its place in the hand, so the
                  // last of the 20 cards is found by position 19.
                  for (int i = 0; i < 20; ++i)
                      if (view->GetCardSprite(i)->m_nPosition == 19)
                          last = view->GetCardSprite(i);
                  ASSERT_NE(last, nullptr);
                  // Four pixels in from the left edge, so that the sample falls on the card and
                  // not on its border.
                  const POINT face{static_cast<LONG>(last->GetLeft() + 4), static_cast<LONG>(last->GetY())};
                  points.push_back({"the last card", face});

                  std::optional<XScreenshot> after;
                  // Every point has to differ in one and the same shot. A timeout gives false here
                  // and is reported only at the end, after the loop below has named the points
                  // that did not change.
                  const bool drawn = WaitUntil([&] {
                      after = shot();
                      if (!after)
                          return false;
                      for (const auto& [what, pt] : points)
                          if (!Differs(before->Rgb(pt.x, pt.y), after->Rgb(pt.x, pt.y)))
                              return false;
                      return true;
                  });
                  // The last attempt may have produced no shot, and the lines below read from it.
                  ASSERT_TRUE(after);
                  for (const auto& [what, pt] : points) {
                      const Rgb was = before->Rgb(pt.x, pt.y), now = after->Rgb(pt.x, pt.y);
                      EXPECT_TRUE(Differs(was, now))
                          << what << " at " << pt.x << "," << pt.y << ": " << now[0] << "," << now[1] << "," << now[2];
                  }
                  EXPECT_TRUE(drawn);
                  // The card's face is ivory.
                  const Rgb ivory = after->Rgb(face.x, face.y);
                  // A sum above 600 means the channels average more than 200: 201, 200, 200
                  // passes, 200, 200, 200 does not.
                  EXPECT_GT(ivory[0] + ivory[1] + ivory[2], 600) << ivory[0] << "," << ivory[1] << "," << ivory[2];
                  DestroyWindow(app.Hwnd());
                  Pump();
              }));
}

} // namespace
