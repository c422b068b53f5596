// The engine's popups through UIObject's services: the message popup's size and button places, the details board, the
// system note's single updater and the system board's text width and auto-hide.

#include "engine/objects/SystemPopups.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/MessagePanel.h"
#include "engine/objects/TextButton.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The most recently registered message panel.
MessagePanel* LastPanel(WidgetScene& s)
{
    // Ids are tried in ascending order and each match overwrites the one before, so the panel with
    // the highest id below 400 is returned. With no panel in that range the result is null, which
    // is why the tests assert on it before using it.
    MessagePanel* last = nullptr;
    for (DWORD id = 1; id < 400; ++id)
        if (auto* panel = dynamic_cast<MessagePanel*>(s.h.Objects()->FindObject(id)))
            last = panel;
    return last;
}

// Gives n two-letter lines, each closed by a newline: Lines(30) is 90 characters, so the text is
// tall but very narrow and any growth in width must come from the number of lines.
std::string Lines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "ab\n";
    return text;
}

TEST(SystemPopupsTest, MessagePopupSizes)
{
    struct Case {
        const char* name;
        std::string text;
        int32_t minWidth, maxWidth;
    } cases[] = {
        {"empty text keeps 200 x 70", "", 200, 200},
        {"one line", "hello", 200, 200},
        {"30 short lines grow the width", Lines(30), 250, 500},
    };
    // Each case builds its own scene inside its own engine run, so LastPanel cannot pick up the
    // panel of an earlier case.
    for (const Case& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.name);
                      WidgetScene s;
                      s.h.Root()->MessagePopup(c.text.c_str(), nullptr, nullptr, 0);
                      MessagePanel* panel = LastPanel(s);
                      // A failed ASSERT returns from the lambda only: the rest of this case is
                      // skipped before the null panel is used, and the loop goes on with the next
                      // case.
                      ASSERT_NE(panel, nullptr);
                      CanvasObject* canvas = panel->GetCanvas();
                      const int32_t w = canvas->GetCanvasWidth();
                      const int32_t h = canvas->GetCanvasHeight();
                      EXPECT_GE(w, c.minWidth);
                      EXPECT_LE(w, c.maxWidth);
                      // The width starts at 200 and may grow only in steps of 50, so 250 or 300
                      // passes and 275 does not.
                      EXPECT_EQ((w - 200) % 50, 0);
                      // The popup must be at least as wide as it is high, except at the limit of
                      // 500, where the width can grow no further and the height may exceed it.
                      EXPECT_TRUE(w >= h || w == 500) << w << " x " << h;
                      if (c.text.empty()) {
                          EXPECT_EQ(h, 70);
                      } else {
                          EXPECT_GT(h, 70);
                      }
                      EXPECT_DOUBLE_EQ(canvas->GetWidth(), w);
                      EXPECT_DOUBLE_EQ(panel->GetX(), 100); // the middle of the 200 x 150 screen
                      EXPECT_DOUBLE_EQ(panel->GetY(), 75);
                  }));
    }
}

// Either event may be null, and the button without an event is then left out. The trace number
// tells the cases apart: 2 is OK alone, 3 is both, 1 is Cancel alone.
TEST(SystemPopupsTest, MessagePopupPlacesItsButtonsAndFadesIn)
{
    struct Case {
        bool ok, cancel;
    } cases[] = {{true, false}, {true, true}, {false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.ok * 2 + c.cancel);
                      WidgetScene s;
                      ProbeObject* owner = s.Owner();
                      const ObjectEvent ok{owner->GetId(), 1, 0, 0};
                      const ObjectEvent cancel{owner->GetId(), 2, 0, 0};
                      s.h.Root()->MessagePopup("text", c.ok ? &ok : nullptr, c.cancel ? &cancel : nullptr, 5);
                      MessagePanel* panel = LastPanel(s);
                      ASSERT_NE(panel, nullptr);
                      // Read before any frame has run, so this is the starting opacity of the
                      // fade; the end of the fade is checked after 600 ms.
                      EXPECT_DOUBLE_EQ(panel->GetAlpha(), 0.0);
                      // The row lies 20 above the panel's bottom edge, measured from its centre at
                      // 75. The halving is an integer division: a height of 75 gives 75 + 37 - 20
                      // = 92, not 92.5.
                      const double row = 75 + static_cast<int32_t>(panel->GetCanvas()->GetHeight()) / 2 - 20;
                      TextButton* okButton = panel->GetOkButton();
                      TextButton* cancelButton = panel->GetCancelButton();
                      if (c.ok && !c.cancel) {
                          EXPECT_DOUBLE_EQ(okButton->GetX(), 100);
                      } else if (c.ok) {
                          // With both buttons present each centre is 50 away from the panel's
                          // centre, OK at 50 and Cancel at 150.
                          EXPECT_DOUBLE_EQ(okButton->GetX(), 100 - 40 - 10);
                          EXPECT_DOUBLE_EQ(cancelButton->GetX(), 100 + 40 + 10);
                      } else {
                          EXPECT_DOUBLE_EQ(cancelButton->GetX(), 100); // alone, in the middle
                      }
                      for (TextButton* button : {okButton, cancelButton}) {
                          if (button) {
                              EXPECT_DOUBLE_EQ(button->GetY(), row);
                          }
                      }
                      ASSERT_NE(panel->GetCountCanvas(), nullptr);
                      EXPECT_GE(panel->GetDepth(), 100000.0);
                      s.Frames(600);
                      EXPECT_DOUBLE_EQ(panel->GetAlpha(), 1.0);
                  }));
    }
}

TEST(SystemPopupsTest, DetailsBoardCountsItself)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  // Taken before the board is made, so the difference afterwards is exactly what
                  // the board registered.
                  const size_t before = s.h.Objects()->GetObjectCount();
                  s.h.Root()->ShowSystemDetails();
                  MessagePanel* panel = LastPanel(s);
                  ASSERT_NE(panel, nullptr);
                  EXPECT_EQ(panel->GetCanvas()->GetCanvasWidth(), 300);
                  EXPECT_EQ(panel->GetCanvas()->GetCanvasHeight(), 200);
                  EXPECT_EQ(panel->GetOkButton(), nullptr);
                  EXPECT_EQ(panel->GetCountCanvas(), nullptr);
                  EXPECT_EQ(s.h.Objects()->GetObjectCount(), before + 2); // the panel and its canvas
                  s.Frames(600);
                  EXPECT_DOUBLE_EQ(panel->GetAlpha(), 1.0);
              }));
}

TEST(SystemPopupsTest, SystemNoteKeepsOneUpdater)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  s.Frames(30);
                  // The baseline is read after the scene has run for 30 ms. Later counts are
                  // compared with it, not with a fixed number, because the scene may have timers
                  // of its own.
                  const DWORD idle = s.h.Objects()->CountActiveTimers();
                  s.h.Root()->ShowSystemNote(TRUE);
                  // The repeated call is the point of the test: the count below must be idle + 1,
                  // where a second updater would make it idle + 2.
                  s.h.Root()->ShowSystemNote(TRUE);
                  s.Frames(1500);
                  GameObject* note = s.h.Root()->FindObjectByName(SYSTEM_NOTE_NAME);
                  ASSERT_NE(note, nullptr);
                  EXPECT_TRUE(note->IsShown());
                  EXPECT_EQ(s.h.Objects()->CountActiveTimers(), idle + 1);
                  // Hiding must end the updater as well as the display, yet keep the note object,
                  // since the same pointer is read and looked up again below.
                  s.h.Root()->ShowSystemNote(FALSE);
                  s.Frames(30);
                  EXPECT_FALSE(note->IsShown());
                  EXPECT_EQ(s.h.Objects()->CountActiveTimers(), idle);
                  EXPECT_EQ(s.h.Root()->FindObjectByName(SYSTEM_NOTE_NAME), note); // found again, not made twice
              }));
}

TEST(SystemPopupsTest, SystemBoardWidthAndAutoHide)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  s.h.Root()->HideSystemBoard(); // no board yet: nothing happens
                  EXPECT_EQ(s.h.Root()->GetSystemBoard(), nullptr);

                  s.h.Root()->ShowSystemBoard("short", 3);
                  auto* board = dynamic_cast<CanvasObject*>(s.h.Root()->GetSystemBoard());
                  ASSERT_NE(board, nullptr);
                  // The width is estimated from the five characters with integer division: 15 * 5
                  // = 75, halved to 37, plus 20 makes 57.
                  EXPECT_EQ(board->GetCanvasWidth(), 15 * 5 / 2 + 20);
                  EXPECT_DOUBLE_EQ(board->GetX(), 100);
                  s.Frames(1000);
                  const std::string longText(200, 'w'); // wider than the screen allows: half of it
                  // The estimate of 15 * 200 / 2 = 1500 is cut to 100, half of the 200-wide
                  // screen, and the 20 is added after the cut. The pointer from the first call is
                  // still used, so the board must be reused, not replaced.
                  s.h.Root()->ShowSystemBoard(longText.c_str(), 0);
                  EXPECT_EQ(board->GetCanvasWidth(), 100 + 20);
                  EXPECT_GT(board->GetCanvasHeight(), 40); // wrapped
                  EXPECT_TRUE(board->IsShown());
                  // The wait of 3 seconds began with the first call. This brings the clock to 2500
                  // ms, still inside it, and the next 1000 ms to 3500 ms, past it. The second
                  // call, made with 0, therefore neither cancels nor restarts the earlier wait.
                  s.Frames(1500);
                  EXPECT_TRUE(board->IsShown());
                  s.Frames(1000); // three seconds after the first call the first wait hides it
                  EXPECT_FALSE(board->IsShown());

                  // A null text shows the board again without measuring anything: the width stays
                  // at the 120 of the long text.
                  s.h.Root()->ShowSystemBoard(nullptr, 0); // the old contents again
                  EXPECT_TRUE(board->IsShown());
                  EXPECT_EQ(board->GetCanvasWidth(), 120);
                  s.h.Root()->HideSystemBoard();
                  EXPECT_FALSE(board->IsShown());
              }));
}

} // namespace
