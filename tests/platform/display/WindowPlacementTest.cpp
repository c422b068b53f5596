#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

TEST(WindowPlacementTest, WorkAreaLiesOnTheScreen)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  RECT area{};
                  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
                  EXPECT_GE(area.left, 0);
                  EXPECT_GE(area.top, 0);
                  EXPECT_LE(area.right, GetSystemMetrics(SM_CXSCREEN));
                  EXPECT_LE(area.bottom, GetSystemMetrics(SM_CYSCREEN));
                  EXPECT_GT(area.right - area.left, 0);
                  EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, &area, 0));
                  EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
                  EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
              }));
}

TEST(WindowPlacementTest, WorkAreaIsAnsweredWhileTheDisplayThreadIsBusy)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  RECT before{};
                  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &before, 0));
                  // The display thread holds a request (a window being made) until the answer is in.
                  HANDLE busy = CreateEventA(nullptr, TRUE, FALSE, nullptr);
                  HANDLE answered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
                  bool heldToTheEnd = false;
                  ASSERT_TRUE(PostDisplayRequest([&] {
                      SetEvent(busy);
                      heldToTheEnd = WaitForSingleObject(answered, 20000) != WAIT_OBJECT_0;
                  }));
                  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(busy, 20000));
                  RECT area{};
                  const BOOL ok = SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
                  SetEvent(answered);
                  SyncDisplay();
                  CloseHandle(busy);
                  CloseHandle(answered);
                  EXPECT_FALSE(heldToTheEnd) << "the answer waited for the display thread";
                  EXPECT_TRUE(ok);
                  EXPECT_EQ(before.left, area.left);
                  EXPECT_EQ(before.top, area.top);
                  EXPECT_EQ(before.right, area.right);
                  EXPECT_EQ(before.bottom, area.bottom);
              }));
    // Without a display loop there is no screen to answer for.
    RECT area{};
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
}

TEST(WindowPlacementTest, MovesAndSizesReachTheWindow)
{
    const struct {
        const char* what;
        HWND after;
        int x, y, cx, cy;
        UINT flags;
        RECT expected;
        bool resized;
    } cases[] = {
        {"move and size", nullptr, 30, 40, 300, 200, SWP_NOZORDER, {30, 40, 330, 240}, true},
        {"move only", nullptr, 50, 60, 1, 1, SWP_NOZORDER | SWP_NOSIZE, {50, 60, 250, 160}, false},
        {"to the top, keeping place and size",
         HWND_TOPMOST,
         0,
         0,
         0,
         0,
         SWP_NOMOVE | SWP_NOSIZE,
         {10, 20, 210, 120},
         false},
        {"back among the others", HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, {10, 20, 210, 120}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunWithDisplay([&] {
                      HWND hwnd = CreateTestWindow(10, 20, 200, 100);
                      TakeSentSizes();
                      ASSERT_TRUE(SetWindowPos(hwnd, c.after, c.x, c.y, c.cx, c.cy, c.flags)) << c.what;
                      SyncDisplay();
                      if (c.resized) {
                          const auto sizes = CollectMessages(hwnd, {WM_SIZE}, 1);
                          ASSERT_EQ(1u, sizes.size()) << c.what;
                          EXPECT_EQ(c.cx, LOWORD(sizes[0].lParam)) << c.what;
                          EXPECT_EQ(c.cy, HIWORD(sizes[0].lParam)) << c.what;
                      }
                      RECT rect{};
                      ASSERT_TRUE(GetWindowRect(hwnd, &rect));
                      EXPECT_EQ(c.expected.left, rect.left) << c.what;
                      EXPECT_EQ(c.expected.top, rect.top) << c.what;
                      EXPECT_EQ(c.expected.right, rect.right) << c.what;
                      EXPECT_EQ(c.expected.bottom, rect.bottom) << c.what;
                      EXPECT_TRUE(SetForegroundWindow(hwnd));
                      EXPECT_TRUE(UpdateWindow(hwnd));
                      DestroyWindow(hwnd);
                  }));
    }
    EXPECT_FALSE(MoveWindow(nullptr, 0, 0, 10, 10, TRUE));
}

namespace {

// Whether the window below answers WM_GETMINMAXINFO with a place of its own.
thread_local bool t_ownMaximized = false;

LRESULT CALLBACK MaximizedProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_GETMINMAXINFO && t_ownMaximized) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxSize = {300, 200};
        info->ptMaxPosition = {15, 25};
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

} // namespace

TEST(WindowPlacementTest, MaximisedWindowsGoWhereTheirMinMaxInfoSays)
{
    const struct {
        const char* what;
        bool made; // made with WS_MAXIMIZE, else shown with SW_SHOWMAXIMIZED
        bool own;  // the window answers WM_GETMINMAXINFO, else the work area
    } cases[] = {
        {"made maximised, own place", true, true},
        {"made maximised, the work area", true, false},
        {"shown maximised, own place", false, true},
        {"shown maximised, the work area", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunWithDisplay([&] {
                      static const bool registered = [] {
                          WNDCLASSA wc{};
                          wc.lpfnWndProc = MaximizedProc;
                          wc.lpszClassName = "MaximizedTestWindow";
                          return RegisterClassA(&wc) != 0;
                      }();
                      ASSERT_TRUE(registered);
                      t_ownMaximized = c.own;
                      const DWORD style = WS_POPUP | WS_VISIBLE | (c.made ? WS_MAXIMIZE : 0);
                      HWND hwnd = CreateWindowExA(0, "MaximizedTestWindow", "max", style, 10, 20, 100, 50, nullptr,
                                                  nullptr, nullptr, nullptr);
                      ASSERT_NE(nullptr, hwnd) << c.what;
                      if (!c.made)
                          ShowWindow(hwnd, SW_SHOWMAXIMIZED);
                      SyncDisplay();
                      RECT area{};
                      ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
                      const RECT expected = c.own ? RECT{15, 25, 315, 225} : area;
                      RECT rect{};
                      ASSERT_TRUE(GetWindowRect(hwnd, &rect));
                      EXPECT_EQ(expected.left, rect.left) << c.what;
                      EXPECT_EQ(expected.top, rect.top) << c.what;
                      EXPECT_EQ(expected.right, rect.right) << c.what;
                      EXPECT_EQ(expected.bottom, rect.bottom) << c.what;
                      DestroyWindow(hwnd);
                  }));
    }
}
