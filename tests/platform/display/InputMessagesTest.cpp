/*
 * Checks how SDL input events turn into window messages, and what the key state, capture, focus
 * and cursor calls report afterwards. Each test runs its body through RunWithDisplay, pushes
 * events at a window's SDL id and then compares the messages taken from that window's queue, in
 * order. Messages have to be collected before key state is read with GetKeyState, because that
 * state moves on as messages are taken, not as events are pushed. Several tests end with one more
 * event whose message would be preceded by any stray one.
 */
#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only these three fields are compared; the time and the pointer position stored in a MSG are not.
struct Expected {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Takes just as many messages as are expected, so a surplus one of a listed kind fails the
// comparison only if it comes before the last expected one. Later ones stay queued and surface in
// the next call for that window. Kinds left out of the list are dropped without a failure, so a
// kind that must not occur has to be listed.
void ExpectMessages(HWND hwnd, std::initializer_list<UINT> kinds, const std::vector<Expected>& expected)
{
    std::vector<MSG> got = CollectMessages(hwnd, kinds, expected.size());
    // Guards the indexing below. A failure here leaves only this helper, and the calling test goes
    // on.
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].message, got[i].message) << "message " << i;
        EXPECT_EQ(expected[i].wParam, got[i].wParam) << "message " << i;
        EXPECT_EQ(expected[i].lParam, got[i].lParam) << "message " << i;
    }
}

TEST(DisplayInput, MouseEventsBecomeMouseMessagesWithKeyFlags)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(100, 50, 64, 32);
                  Uint32 id = SdlWindowId(hwnd);
                  WPARAM self = reinterpret_cast<WPARAM>(hwnd);
                  // WM_SETCURSOR carries the window in wParam, the hit-test code in the low word
                  // of lParam (1 is the client area) and the mouse message that caused it in the
                  // high word. The list below expects it before moves and presses, but not before
                  // releases or wheel turns.
                  auto setCursor = [&](UINT mouseMessage) {
                      return Expected{WM_SETCURSOR, self, MAKELPARAM(1, mouseMessage)};
                  };

                  PushMotion(id, 10, 20);
                  PushButton(id, SDL_BUTTON_LEFT, true, 10, 20);
                  PushMotion(id, 12, 22);
                  PushButton(id, SDL_BUTTON_LEFT, false, 12, 22);
                  PushButton(id, SDL_BUTTON_RIGHT, true, 3, 4);
                  PushButton(id, SDL_BUTTON_RIGHT, false, 3, 4);
                  PushButton(id, SDL_BUTTON_MIDDLE, true, 5, 6);
                  PushButton(id, SDL_BUTTON_MIDDLE, false, 5, 6);
                  // One notch is 120 in the high word of wParam, so 1 gives 120 and -2 gives -240.
                  // The window's corner is at (100, 50), so client (10, 20) becomes screen (110,
                  // 70) and (1, 2) becomes (101, 52).
                  PushWheel(id, 1, 10, 20);
                  PushWheel(id, -2, 1, 2);
                  PushWheel(id, 0, 1, 2);                    // no turn, no message
                  PushButton(id, SDL_BUTTON_X1, true, 1, 1); // a button Windows has no message for here
                  // Closes the sequence: a listed message from the two events before it would
                  // arrive first and shift the comparison. Its expected wParam of 0 also shows
                  // that the X1 press leaves no button flag behind.
                  PushMotion(id, 1, 2);

                  ExpectMessages(hwnd,
                                 {WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                  WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEWHEEL},
                                 {
                                     setCursor(WM_MOUSEMOVE),
                                     {WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)},
                                     setCursor(WM_LBUTTONDOWN),
                                     {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
                                     setCursor(WM_MOUSEMOVE),
                                     {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12, 22)},
                                     {WM_LBUTTONUP, 0, MAKELPARAM(12, 22)},
                                     setCursor(WM_RBUTTONDOWN),
                                     {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4)},
                                     {WM_RBUTTONUP, 0, MAKELPARAM(3, 4)},
                                     setCursor(WM_MBUTTONDOWN),
                                     {WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 6)},
                                     {WM_MBUTTONUP, 0, MAKELPARAM(5, 6)},
                                     // Wheel points are in screen coordinates.
                                     {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(110, 70)},
                                     {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(101, 52)},
                                     // Nothing for the unturned wheel or the X1 button; no double click
                                     // either: that is the input module's to measure.
                                     setCursor(WM_MOUSEMOVE),
                                     {WM_MOUSEMOVE, 0, MAKELPARAM(1, 2)},
                                 });

                  POINT cursor{};
                  ASSERT_TRUE(GetCursorPos(&cursor));
                  // Client (1, 2) plus the window's corner (100, 50) gives screen (101, 52).
                  EXPECT_EQ(101, cursor.x); // where the last message put the pointer
                  EXPECT_EQ(52, cursor.y);
              }));
}

// Consecutive moves for one window collapse into the last of them, while a button event or a
// change of window ends the run. Here 1, 2, 3 become 3, the press stays in its place, 4, 5 become
// 5, and 6, 7 become 7 for the second window.
TEST(DisplayInput, RunOfMovesInOneBatchBecomesOneMessage)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND first = CreateTestWindow(0, 0, 64, 32);
                  HWND second = CreateTestWindow(100, 0, 64, 32);
                  Uint32 firstId = SdlWindowId(first);
                  Uint32 secondId = SdlWindowId(second);
                  // Pushed from the display thread itself, so that the loop finds them in one batch.
                  CallOnDisplay([&] {
                      PushMotion(firstId, 1, 1);
                      PushMotion(firstId, 2, 2);
                      PushMotion(firstId, 3, 3);
                      PushButton(firstId, SDL_BUTTON_LEFT, true, 3, 3);
                      PushMotion(firstId, 4, 4);
                      PushMotion(firstId, 5, 5);
                      PushMotion(secondId, 6, 6);
                      PushMotion(secondId, 7, 7);
                  });
                  ExpectMessages(first, {WM_MOUSEMOVE, WM_LBUTTONDOWN},
                                 {{WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)},
                                  {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3)},
                                  {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5)}});
                  // The left button was pressed over the first window and is never released, so
                  // moves over the second window carry MK_LBUTTON too: button state is shared
                  // between windows.
                  ExpectMessages(second, {WM_MOUSEMOVE}, {{WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 7)}});
                  // Nothing else came: a later move is the next message.
                  PushMotion(secondId, 8, 8);
                  // A leftover move from the batch would be taken here ahead of (8, 8) and fail
                  // the comparison.
                  ExpectMessages(second, {WM_MOUSEMOVE}, {{WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 8)}});
                  PushMotion(firstId, 9, 9);
                  ExpectMessages(first, {WM_MOUSEMOVE}, {{WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 9)}});
              }));
}

TEST(DisplayInput, KeyStateFollowsButtonsAndKeys)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, 64, 32);
                  Uint32 id = SdlWindowId(hwnd);
                  PushButton(id, SDL_BUTTON_LEFT, true, 1, 1);
                  PushKey(id, SDL_SCANCODE_LCTRL, true);
                  // Taking both messages is what brings GetKeyState up to date, so the checks
                  // below must come after it.
                  ASSERT_EQ(2u, CollectMessages(hwnd, {WM_LBUTTONDOWN, WM_KEYDOWN}, 2).size());
                  // GetKeyState sets the high bit of a 16-bit value for a key that is down, which
                  // makes the result negative; zero or above means up.
                  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
                  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
                  // The left Ctrl key marks both the general code and its own left code as down,
                  // and leaves the right one up.
                  EXPECT_LT(GetKeyState(VK_LCONTROL), 0);
                  EXPECT_GE(GetKeyState(VK_RCONTROL), 0);
                  EXPECT_GE(GetKeyState(VK_SHIFT), 0);

                  // A mouse move with Ctrl held carries MK_CONTROL.
                  PushMotion(id, 2, 2);
                  std::vector<MSG> move = CollectMessages(hwnd, {WM_MOUSEMOVE}, 1);
                  ASSERT_EQ(1u, move.size());
                  EXPECT_EQ(MK_LBUTTON | MK_CONTROL, move[0].wParam);

                  // Four events give four messages: Ctrl up, left button up, Caps Lock down and
                  // Caps Lock up. All four must be taken before the state is read again.
                  PushKey(id, SDL_SCANCODE_LCTRL, false);
                  PushButton(id, SDL_BUTTON_LEFT, false, 1, 1);
                  PushKey(id, SDL_SCANCODE_CAPSLOCK, true);
                  PushKey(id, SDL_SCANCODE_CAPSLOCK, false);
                  ASSERT_EQ(4u, CollectMessages(hwnd, {WM_LBUTTONUP, WM_KEYUP, WM_KEYDOWN}, 4).size());
                  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
                  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
                  EXPECT_EQ(1, GetKeyState(VK_CAPITAL)); // up, toggled on
                  // Key codes run from 0 to 255; the values just outside each end read as 0.
                  EXPECT_EQ(0, GetKeyState(-1));
                  EXPECT_EQ(0, GetKeyState(256));
              }));
}

// The whole chord is pressed and released before the thread takes a single key message.
// GetAsyncKeyState then already sees Ctrl up, while GetKeyState must still answer as of the
// message last taken, or a quick Ctrl+V would look like a plain V.
TEST(DisplayInput, AQuickChordReadsTheKeysAsOfItsOwnMessage)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, 64, 32);
                  Uint32 id = SdlWindowId(hwnd);
                  PushKey(id, SDL_SCANCODE_LCTRL, true);
                  PushKey(id, SDL_SCANCODE_V, true);
                  PushKey(id, SDL_SCANCODE_V, false);
                  PushKey(id, SDL_SCANCODE_LCTRL, false);
                  PushMotion(id, 3, 3); // its message follows every key's
                  MSG msg{};
                  DWORD start = GetTickCount();
                  // Peeks for the move without removing anything, so the key messages stay queued
                  // and unread. Once the move is there, the keys pushed before it have been turned
                  // into messages as well.
                  while (!PeekMessageA(&msg, hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) &&
                         GetTickCount() - start < 5000)
                      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
                  ASSERT_EQ(WM_MOUSEMOVE, msg.message);
                  ASSERT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "the keyboard has let Ctrl go";

                  std::vector<std::pair<WPARAM, bool>> keys; // each key message, and whether Ctrl was down
                  // Takes messages in order up to the move and reads Ctrl right after each key
                  // message, before the next one can change the state.
                  while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE) && msg.message != WM_MOUSEMOVE)
                      if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
                          keys.emplace_back(msg.wParam, GetKeyState(VK_CONTROL) < 0);
                  // A message's own change already counts when it is read: Ctrl is down at its
                  // WM_KEYDOWN and up at its WM_KEYUP. Both V messages lie between them and see it
                  // down.
                  const std::vector<std::pair<WPARAM, bool>> expected{
                      {VK_CONTROL, true}, {'V', true}, {'V', true}, {VK_CONTROL, false}};
                  EXPECT_EQ(expected, keys);
              }));
}

TEST(DisplayInput, CaptureSendsEveryMouseMessageToTheCaptureWindow)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND first = CreateTestWindow(0, 0, 64, 32);
                  HWND second = CreateTestWindow(200, 100, 64, 32);
                  Uint32 secondId = SdlWindowId(second);

                  // SetCapture returns the window that held the capture before, here none.
                  EXPECT_EQ(nullptr, SetCapture(first));
                  EXPECT_EQ(first, GetCapture());
                  // The second window's corner is (200, 100) and the first's is (0, 0), so point
                  // (5, 6) in the second is (205, 106) in the first. WM_SETCURSOR is among the
                  // collected kinds so that one sent during capture would fail the test.
                  PushMotion(secondId, 5, 6);
                  // No press came before this release, yet WM_LBUTTONUP is still expected.
                  PushButton(secondId, SDL_BUTTON_LEFT, false, 5, 6);
                  // Client coordinates of the capture window, far outside it; no WM_SETCURSOR while captured.
                  ExpectMessages(first, {WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONUP},
                                 {{WM_MOUSEMOVE, 0, MAKELPARAM(205, 106)}, {WM_LBUTTONUP, 0, MAKELPARAM(205, 106)}});

                  EXPECT_TRUE(ReleaseCapture());
                  EXPECT_EQ(nullptr, GetCapture());
                  // With the capture gone, the move goes to the window under it in that window's
                  // own coordinates. Had the captured move at (5, 6) also reached the second
                  // window, it would be found first here.
                  PushMotion(secondId, 7, 8);
                  ExpectMessages(second, {WM_MOUSEMOVE}, {{WM_MOUSEMOVE, 0, MAKELPARAM(7, 8)}});

                  // A captured move to the left of and above the window gives negative coordinates.
                  SetCapture(second);
                  // Point (3, 4) of the first window is also its screen position, since its corner
                  // is (0, 0). Relative to the second window that is 3 - 200 = -197 and 4 - 100 =
                  // -96.
                  PushMotion(SdlWindowId(first), 3, 4);
                  std::vector<MSG> got = CollectMessages(second, {WM_MOUSEMOVE}, 1);
                  ASSERT_EQ(1u, got.size());
                  // PointX sign-extends the 16-bit half; a plain LOWORD would give 65339 instead
                  // of -197.
                  EXPECT_EQ(-197, PointX(got[0].lParam));
                  EXPECT_EQ(-96, PointY(got[0].lParam));

                  // A window that goes takes its capture with it.
                  DestroyWindow(second);
                  EXPECT_EQ(nullptr, GetCapture());
              }));
}

TEST(DisplayInput, KeysArriveAsVirtualKeyCodes)
{
    // Bit 30 of a key message's lParam says the key was down before, bit 31 that it is being
    // released, and the low word is the repeat count, 1 throughout this test. The whole lParam is
    // compared, so the scan-code bits are expected to be zero.
    constexpr LPARAM REPEATED = LPARAM{1} << 30;
    constexpr LPARAM RELEASED = (LPARAM{1} << 30) | (LPARAM{1} << 31);
    struct Case {
        SDL_Scancode scancode;
        bool down;
        bool repeat;
        std::vector<Expected> messages;
    };
    // The order of the cases matters, because they share one window and held keys carry over. Alt
    // stays down from its own case until its release, which is why X and Return become system keys
    // in between and Return then has no WM_CHAR. Releasing Alt already gives WM_KEYUP, and so does
    // X released after it. Letters and digits expect no WM_CHAR here; typed characters come from
    // text events instead.
    const std::vector<Case> cases = {
        {SDL_SCANCODE_A, true, false, {{WM_KEYDOWN, 'A', 1}}},
        {SDL_SCANCODE_A, true, true, {{WM_KEYDOWN, 'A', 1 | REPEATED}}},
        {SDL_SCANCODE_A, false, false, {{WM_KEYUP, 'A', 1 | RELEASED}}},
        {SDL_SCANCODE_1, true, false, {{WM_KEYDOWN, '1', 1}}},
        {SDL_SCANCODE_0, true, false, {{WM_KEYDOWN, '0', 1}}},
        {SDL_SCANCODE_F5, true, false, {{WM_KEYDOWN, 0x74, 1}}},
        {SDL_SCANCODE_LEFT, true, false, {{WM_KEYDOWN, VK_LEFT, 1}}},
        {SDL_SCANCODE_DOWN, true, false, {{WM_KEYDOWN, VK_DOWN, 1}}},
        {SDL_SCANCODE_DELETE, true, false, {{WM_KEYDOWN, VK_DELETE, 1}}},
        {SDL_SCANCODE_KP_0, true, false, {{WM_KEYDOWN, VK_NUMPAD0, 1}}},
        {SDL_SCANCODE_KP_9, true, false, {{WM_KEYDOWN, VK_NUMPAD0 + 9, 1}}},
        {SDL_SCANCODE_SLASH, true, false, {{WM_KEYDOWN, VK_OEM_2, 1}}},
        // TranslateMessage's control characters follow their keys.
        {SDL_SCANCODE_RETURN, true, false, {{WM_KEYDOWN, VK_RETURN, 1}, {WM_CHAR, 0x0D, 1}}},
        {SDL_SCANCODE_KP_ENTER, true, false, {{WM_KEYDOWN, VK_RETURN, 1}, {WM_CHAR, 0x0D, 1}}},
        {SDL_SCANCODE_BACKSPACE, true, true, {{WM_KEYDOWN, VK_BACK, 1 | REPEATED}, {WM_CHAR, 0x08, 1 | REPEATED}}},
        {SDL_SCANCODE_ESCAPE, true, false, {{WM_KEYDOWN, VK_ESCAPE, 1}, {WM_CHAR, 0x1B, 1}}},
        {SDL_SCANCODE_RSHIFT, true, false, {{WM_KEYDOWN, VK_SHIFT, 1}}},
        {SDL_SCANCODE_RSHIFT, false, false, {{WM_KEYUP, VK_SHIFT, 1 | RELEASED}}},
        // With Alt held, keys are system keys.
        {SDL_SCANCODE_LALT, true, false, {{WM_SYSKEYDOWN, VK_MENU, 1}}},
        {SDL_SCANCODE_X, true, false, {{WM_SYSKEYDOWN, 'X', 1}}},
        {SDL_SCANCODE_RETURN, true, false, {{WM_SYSKEYDOWN, VK_RETURN, 1}}},
        {SDL_SCANCODE_LALT, false, false, {{WM_KEYUP, VK_MENU, 1 | RELEASED}}},
        {SDL_SCANCODE_X, false, false, {{WM_KEYUP, 'X', 1 | RELEASED}}},
    };
    EXPECT_EQ(0, RunWithDisplay([&] {
                  HWND hwnd = CreateTestWindow(0, 0, 64, 32);
                  Uint32 id = SdlWindowId(hwnd);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
                      PushKey(id, c.scancode, c.down, c.repeat);
                      // WM_CHAR and WM_SYSKEYUP are collected so that an unwanted one is noticed.
                      // It would be taken by the following case, so a failure there may have its
                      // cause one case earlier.
                      ExpectMessages(hwnd, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR}, c.messages);
                  }
                  // A key Windows has no code for here posts nothing.
                  PushKey(id, SDL_SCANCODE_APPLICATION, true);
                  // If the key before it had posted a WM_KEYDOWN, that would be taken here instead
                  // of B's.
                  PushKey(id, SDL_SCANCODE_B, true);
                  ExpectMessages(hwnd, {WM_KEYDOWN}, {{WM_KEYDOWN, 'B', 1}});
              }));
}

// Each GBK byte arrives as a WM_CHAR of its own, so a two-byte character takes two messages with
// the lead byte first. A character GBK lacks becomes a single '?', however many UTF-8 bytes it
// had.
TEST(DisplayInput, TypedTextArrivesAsGbkBytes)
{
    struct Case {
        const char* utf8;
        std::vector<BYTE> bytes;
    };
    const std::vector<Case> cases = {
        {"a", {'a'}},
        {reinterpret_cast<const char*>(u8"中"), {0xD6, 0xD0}}, // lead byte first
        {reinterpret_cast<const char*>(u8"a中b"), {'a', 0xD6, 0xD0, 'b'}},
        {reinterpret_cast<const char*>(u8"，"), {0xA3, 0xAC}},     // full-width comma
        {reinterpret_cast<const char*>(u8"x😀y"), {'x', '?', 'y'}}, // not in GBK
        {"\x7F", {0x7F}},                                          // DEL is one byte of its own
    };
    EXPECT_EQ(0, RunWithDisplay([&] {
                  HWND hwnd = CreateTestWindow(0, 0, 64, 32);
                  Uint32 id = SdlWindowId(hwnd);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.utf8);
                      // Only a text event is pushed, with no key event, so the WM_CHAR messages
                      // come from the text alone.
                      PushText(id, c.utf8);
                      // One entry per byte, with a repeat count of 1 and no flags. BYTE is
                      // unsigned, so 0xD6 widens to 0xD6 and not to a negative value.
                      std::vector<Expected> expected;
                      for (BYTE b : c.bytes)
                          expected.push_back({WM_CHAR, b, 1});
                      ExpectMessages(hwnd, {WM_CHAR}, expected);
                  }
              }));
}

// Losing focus must clear held keys, because a key let go while another window has the focus sends
// no release here and would otherwise seem stuck down.
TEST(DisplayInput, FocusChangesPostFocusMessagesAndDropHeldKeys)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, 64, 32);
                  Uint32 id = SdlWindowId(hwnd);
                  PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
                  PushKey(id, SDL_SCANCODE_LSHIFT, true);
                  // A wParam of 0 means the message names no other window as the one losing the
                  // focus.
                  ExpectMessages(hwnd, {WM_SETFOCUS, WM_KEYDOWN}, {{WM_SETFOCUS, 0, 0}, {WM_KEYDOWN, VK_SHIFT, 1}});
                  EXPECT_EQ(hwnd, GetFocus());
                  EXPECT_EQ(hwnd, GetForegroundWindow());
                  EXPECT_LT(GetKeyState(VK_SHIFT), 0);

                  // Shift is still held at this point and its release is never pushed, so only the
                  // focus loss can account for both Shift codes reading as up below.
                  PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
                  ExpectMessages(hwnd, {WM_KILLFOCUS}, {{WM_KILLFOCUS, 0, 0}});
                  EXPECT_EQ(nullptr, GetFocus());
                  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
                  EXPECT_GE(GetKeyState(VK_LSHIFT), 0);
              }));
}

} // namespace
