// What the engine window does around the input module: capture and focus with the buttons,
// the wheel's screen point, the cursor object and the show-cursor count.

#include "tests/engine/window/EngineWindowHarness.h"

#include "engine/objects/EngineEvents.h"
#include "engine/objects/InputModule.h"
#include "platform/display/Cursor.h"
#include "platform/display/Input.h"

#include <gtest/gtest.h>

namespace {

// MAKELPARAM keeps 16 bits of each coordinate, so -40 travels as 0xFFD8 and reads as -40 again
// only where the half is taken as signed.
LPARAM At(LONG x, LONG y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The display's show-cursor count, left as it was.
int ShowCount()
{
    // ShowCursor tells the count only by changing it, so it is raised and lowered again: from 0 it
    // goes to 1 and back, and 0 is returned.
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

TEST(InputWindow, ButtonsCaptureTheMouseUntilReleased)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness h;
                  h.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(50, 50));
                  EXPECT_EQ(h.Hwnd(), GetCapture());
                  // The point lies left of the client area. Without the capture the window would
                  // get no mouse messages from there, so the capture has to outlast the move.
                  h.Post(WM_MOUSEMOVE, MK_LBUTTON, At(-40, 300));
                  EXPECT_EQ(h.Hwnd(), GetCapture());
                  h.Post(WM_LBUTTONUP, 0, At(-40, 300));
                  EXPECT_EQ(nullptr, GetCapture());
                  h.Post(WM_RBUTTONDOWN, MK_RBUTTON, At(50, 50));
                  EXPECT_EQ(h.Hwnd(), GetCapture());
                  h.Post(WM_RBUTTONUP, 0, At(50, 50));
                  EXPECT_EQ(nullptr, GetCapture());
              }));
}

TEST(InputWindow, WheelPointIsTurnedIntoClientCoordinates)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  // An origin other than (0, 0) keeps screen and client points apart: 85 - 30 = 55
                  // and 75 - 20 = 55. At (0, 0) a missing conversion would go unnoticed.
                  EngineWindowHarness h(RECT{30, 20, 230, 170});
                  ProbeObject* probe = h.AddProbe(50, 50, 40, 40);
                  probe->SetFocusable(TRUE);
                  h.Post(WM_MOUSEMOVE, 0, At(50, 50));
                  h.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(50, 50));
                  h.Post(WM_LBUTTONUP, 0, At(50, 50));
                  // Screen point (85, 75) is client point (55, 55).
                  h.Post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), At(85, 75));
                  h.Advance(30);
                  // back() on an empty vector is undefined, so the lambda is left here if the
                  // probe saw nothing.
                  ASSERT_FALSE(probe->seen.empty());
                  const ProbeObject::Seen& last = probe->seen.back();
                  EXPECT_EQ(EVENT_WHEEL_TOWARDS, last.eventId);
                  EXPECT_EQ(55, last.x);
                  EXPECT_EQ(55, last.y);
              }));
}

TEST(InputWindow, CursorObjectIsAskedAtOnceAndHidingDrivesTheShowCount)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness h;
                  ProbeObject* cursor = h.AddProbe(0, 0, 1, 1);
                  cursor->SetName(CURSOR_OBJECT_NAME);
                  // SendMessage returns after the window procedure has run, so the probe's log can
                  // be checked without advancing a frame.
                  EXPECT_EQ(FALSE, SendMessageA(h.Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(h.Hwnd()), 0));
                  ASSERT_EQ(1u, cursor->seen.size());
                  EXPECT_EQ(EVENT_SET_CURSOR, cursor->seen[0].eventId);

                  const int shown = ShowCount();
                  // Windows shows the cursor while the count is 0 or more. The test must start
                  // there, or the drop below 0 would prove nothing about SetCursorVisible.
                  ASSERT_GE(shown, 0);
                  h.Input()->SetCursorVisible(FALSE);
                  EXPECT_LT(ShowCount(), 0);
                  SendMessageA(h.Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(h.Hwnd()), 0);
                  EXPECT_EQ(1u, cursor->seen.size()) << "a hidden cursor is not updated";
                  // Losing the focus brings the system cursor back.
                  h.Post(WM_KILLFOCUS, 0, 0);
                  EXPECT_GE(ShowCount(), 0);
              }));
}

} // namespace
