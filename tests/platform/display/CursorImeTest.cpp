#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayCursor, OnlySystemCursorsLoad)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    EXPECT_NE(nullptr, arrow);
    EXPECT_NE(nullptr, hand);
    EXPECT_NE(nullptr, wait);
    EXPECT_NE(arrow, hand);
    EXPECT_NE(wait, hand);
    EXPECT_NE(wait, arrow);
    EXPECT_EQ(arrow, LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(nullptr, LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)));
    EXPECT_EQ(nullptr, LoadCursorA(nullptr, "arrow.cur"));
    EXPECT_EQ(nullptr, LoadCursorA(reinterpret_cast<HINSTANCE>(uintptr_t{1}), IDC_ARROW));
}

TEST(DisplayCursor, SetCursorAndTheShowCountBehaveAsOnWindows)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
                  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
                  EXPECT_EQ(arrow, SetCursor(hand)); // the arrow at start
                  EXPECT_EQ(hand, SetCursor(nullptr));
                  EXPECT_EQ(nullptr, SetCursor(arrow));
                  EXPECT_EQ(-1, ShowCursor(FALSE));
                  EXPECT_EQ(-2, ShowCursor(FALSE));
                  EXPECT_EQ(-1, ShowCursor(TRUE));
                  EXPECT_EQ(0, ShowCursor(TRUE));
                  SyncDisplay();
                  int shown = -1;
                  CallOnDisplay([&] { shown = SDL_ShowCursor(SDL_QUERY); });
                  EXPECT_EQ(SDL_ENABLE, shown);
              }));
}

TEST(DisplayCursor, ClipCursorKeepsTheRectangleUntilFreed)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  RECT desktop{};
                  ASSERT_TRUE(GetClipCursor(&desktop));
                  EXPECT_LT(desktop.left, desktop.right);
                  EXPECT_LT(desktop.top, desktop.bottom);

                  const RECT inside{10, 20, 30, 40};
                  EXPECT_TRUE(ClipCursor(&inside));
                  RECT clip{};
                  ASSERT_TRUE(GetClipCursor(&clip));
                  EXPECT_EQ(10, clip.left);
                  EXPECT_EQ(40, clip.bottom);

                  // Restoring a saved "free" rectangle, or NULL, frees the pointer.
                  EXPECT_TRUE(ClipCursor(&desktop));
                  ASSERT_TRUE(GetClipCursor(&clip));
                  EXPECT_EQ(desktop.right, clip.right);
                  EXPECT_TRUE(ClipCursor(&inside));
                  EXPECT_TRUE(ClipCursor(nullptr));
                  ASSERT_TRUE(GetClipCursor(&clip));
                  EXPECT_EQ(desktop.bottom, clip.bottom);
                  EXPECT_FALSE(GetClipCursor(nullptr));
              }));
}

TEST(DisplayIme, CompositionWindowFollowsTheGivenPoint)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, 64, 32);
                  PushWindowEvent(SdlWindowId(hwnd), SDL_WINDOWEVENT_FOCUS_GAINED);
                  ASSERT_EQ(1u, CollectMessages(hwnd, {WM_SETFOCUS}, 1).size());
                  HIMC context = ImmGetContext(hwnd);
                  ASSERT_NE(nullptr, context);
                  COMPOSITIONFORM form{};
                  ASSERT_TRUE(ImmGetCompositionWindow(context, &form));
                  EXPECT_EQ(CFS_DEFAULT, form.dwStyle);

                  struct Case {
                      DWORD style;
                      POINT point;
                      RECT area;
                      POINT expected;
                  };
                  const Case cases[] = {
                      {CFS_POINT, {12, 7}, {}, {12, 7}},
                      {CFS_FORCE_POSITION, {3, 4}, {}, {3, 4}},
                      {CFS_RECT, {0, 0}, {20, 21, 40, 30}, {20, 21}},
                      {CFS_DEFAULT, {50, 50}, {}, {20, 21}}, // left to the input method: unchanged
                  };
                  for (const Case& c : cases) {
                      COMPOSITIONFORM set{c.style, c.point, c.area};
                      EXPECT_TRUE(ImmSetCompositionWindow(context, &set));
                      ASSERT_TRUE(ImmGetCompositionWindow(context, &form));
                      EXPECT_EQ(CFS_POINT, form.dwStyle);
                      EXPECT_EQ(c.expected.x, form.ptCurrentPos.x);
                      EXPECT_EQ(c.expected.y, form.ptCurrentPos.y);
                  }
                  EXPECT_TRUE(ImmReleaseContext(hwnd, context));
                  SyncDisplay();

                  HWND child = CreateWindowExA(0, "DisplayTestWindow", "", WS_CHILD, 0, 0, 8, 8, hwnd, nullptr, nullptr,
                                               nullptr);
                  EXPECT_EQ(nullptr, ImmGetContext(child));
                  EXPECT_FALSE(ImmSetCompositionWindow(nullptr, &form));
                  EXPECT_FALSE(ImmReleaseContext(child, context));
              }));
}

} // namespace
