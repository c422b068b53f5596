#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 32;

// A B,G,R,A buffer whose every pixel tells its own place, in the given "frame" colour.
std::vector<BYTE> Pattern(BYTE frame)
{
    std::vector<BYTE> bgra(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            BYTE* p = &bgra[(static_cast<size_t>(y) * WIDTH + x) * 4];
            p[0] = static_cast<BYTE>(x * 4);
            p[1] = static_cast<BYTE>(y * 8);
            p[2] = frame;
            p[3] = 0; // transparent black in the engine's buffers: must not blend away
        }
    }
    return bgra;
}

BYTE ShownRed(const std::vector<BYTE>& shown, int x, int y)
{
    return shown[(static_cast<size_t>(y) * WIDTH + x) * 4 + 2];
}

TEST(DisplayWindow, TopLevelWindowGetsScreenGeometryAndItsSize)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(100, 50, WIDTH, HEIGHT);
                  ASSERT_NE(nullptr, hwnd);
                  EXPECT_NE(0u, SdlWindowId(hwnd));
                  // The size arrives before CreateWindowExA returns, as the engine window expects.
                  EXPECT_EQ(std::vector<LPARAM>{MAKELPARAM(WIDTH, HEIGHT)}, TakeSentSizes());

                  RECT window{};
                  ASSERT_TRUE(GetWindowRect(hwnd, &window));
                  EXPECT_EQ(100, window.left);
                  EXPECT_EQ(50, window.top);
                  EXPECT_EQ(164, window.right);
                  EXPECT_EQ(82, window.bottom);
                  RECT client{};
                  ASSERT_TRUE(GetClientRect(hwnd, &client));
                  EXPECT_EQ(WIDTH, client.right);
                  EXPECT_EQ(HEIGHT, client.bottom);
                  POINT point{110, 60};
                  ASSERT_TRUE(ScreenToClient(hwnd, &point));
                  EXPECT_EQ(10, point.x);
                  EXPECT_EQ(10, point.y);
                  ASSERT_TRUE(ClientToScreen(hwnd, &point));
                  EXPECT_EQ(110, point.x);
                  EXPECT_FALSE(IsIconic(hwnd));

                  DestroyWindow(hwnd);
                  SyncDisplay();
                  EXPECT_FALSE(GetWindowRect(hwnd, &window));
                  EXPECT_EQ(0u, SdlWindowId(hwnd));
              }));
}

TEST(DisplayWindow, ChildAndMessageOnlyWindowsStayOffScreen)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND top = CreateTestWindow(0, 0, WIDTH, HEIGHT);
                  HWND child =
                      CreateWindowExA(0, "DisplayTestWindow", "", WS_CHILD, 0, 0, 8, 8, top, nullptr, nullptr, nullptr);
                  HWND message = CreateWindowExA(0, "DisplayTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                 nullptr, nullptr);
                  ASSERT_NE(nullptr, child);
                  ASSERT_NE(nullptr, message);
                  SyncDisplay();
                  EXPECT_EQ(0u, SdlWindowId(child));
                  EXPECT_EQ(0u, SdlWindowId(message));
                  EXPECT_NE(0u, SdlWindowId(top));
              }));
}

TEST(DisplayWindow, PresentedRectanglesReachTheScreenAndNothingElse)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT);
                  std::vector<BYTE> first = Pattern(0x11);
                  ASSERT_TRUE(DisplayPresent(hwnd, first.data(), WIDTH, HEIGHT, WIDTH * 4, nullptr, 0));
                  SyncDisplay();
                  std::vector<BYTE> shown;
                  int width = 0;
                  int height = 0;
                  ASSERT_TRUE(DisplayCaptureWindow(hwnd, shown, width, height));
                  ASSERT_EQ(WIDTH, width);
                  ASSERT_EQ(HEIGHT, height);
                  for (size_t i = 0; i < shown.size(); i += 4) {
                      ASSERT_EQ(first[i], shown[i]) << i;
                      ASSERT_EQ(first[i + 1], shown[i + 1]) << i;
                      ASSERT_EQ(first[i + 2], shown[i + 2]) << i;
                      ASSERT_EQ(255, shown[i + 3]) << i;
                  }

                  // Only the dirty rectangles of the next frame change the screen; one reaching outside
                  // the buffer is cut to it; an empty one changes nothing.
                  std::vector<BYTE> second = Pattern(0x22);
                  const RECT dirty[] = {{10, 5, 20, 15}, {-8, -8, 2, 2}, {60, 28, 90, 90}, {30, 30, 30, 40}};
                  ASSERT_TRUE(DisplayPresent(hwnd, second.data(), WIDTH, HEIGHT, WIDTH * 4, dirty, 4));
                  SyncDisplay();
                  ASSERT_TRUE(DisplayCaptureWindow(hwnd, shown, width, height));
                  struct Probe {
                      int x, y;
                      BYTE red;
                  };
                  const Probe probes[] = {
                      {10, 5, 0x22},  {19, 14, 0x22}, {20, 14, 0x11}, {19, 15, 0x11}, {9, 5, 0x11},
                      {0, 0, 0x22},   {1, 1, 0x22},   {2, 2, 0x11},   {63, 31, 0x22}, {60, 28, 0x22},
                      {59, 28, 0x11}, {30, 30, 0x11}, {40, 20, 0x11},
                  };
                  for (const Probe& probe : probes)
                      EXPECT_EQ(probe.red, ShownRed(shown, probe.x, probe.y)) << probe.x << "," << probe.y;
              }));
}

TEST(DisplayWindow, PresentRefusesBadBuffersAndUnknownWindows)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT);
                  std::vector<BYTE> pixels = Pattern(0);
                  EXPECT_FALSE(DisplayPresent(hwnd, nullptr, WIDTH, HEIGHT, WIDTH * 4, nullptr, 0));
                  EXPECT_FALSE(DisplayPresent(hwnd, pixels.data(), 0, HEIGHT, WIDTH * 4, nullptr, 0));
                  EXPECT_FALSE(DisplayPresent(hwnd, pixels.data(), WIDTH, HEIGHT, WIDTH * 4 - 1, nullptr, 0));
                  EXPECT_FALSE(DisplayPresent(hwnd, pixels.data(), WIDTH, HEIGHT, WIDTH * 4, nullptr, -1));
                  EXPECT_FALSE(DisplayPresent(reinterpret_cast<HWND>(uintptr_t{0xDEAD}), pixels.data(), WIDTH, HEIGHT,
                                              WIDTH * 4, nullptr, 0));
                  EXPECT_TRUE(DisplayPresent(hwnd, pixels.data(), WIDTH, HEIGHT, WIDTH * 4, nullptr, 0));
              }));
}

TEST(DisplayWindow, ScreenSizeChangesArriveAsWmSize)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT, WS_POPUP | WS_THICKFRAME | WS_VISIBLE);
                  CallOnDisplay([&] { SDL_SetWindowSize(SDL_GetWindowFromID(SdlWindowId(hwnd)), 80, 40); });
                  std::vector<MSG> got = CollectMessages(hwnd, {WM_SIZE}, 1);
                  ASSERT_EQ(1u, got.size());
                  EXPECT_EQ(SIZE_RESTORED, got[0].wParam);
                  EXPECT_EQ(80, PointX(got[0].lParam));
                  EXPECT_EQ(40, PointY(got[0].lParam));
                  RECT client{};
                  ASSERT_TRUE(GetClientRect(hwnd, &client));
                  EXPECT_EQ(80, client.right);
                  EXPECT_EQ(40, client.bottom);
              }));
}

TEST(DisplayWindow, ClosingOnScreenPostsWmClose)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT);
                  PushWindowEvent(SdlWindowId(hwnd), SDL_WINDOWEVENT_CLOSE);
                  EXPECT_EQ(1u, CollectMessages(hwnd, {WM_CLOSE}, 1).size());
                  EXPECT_TRUE(IsWindow(hwnd)); // closing is the window's own decision
              }));
}

TEST(DisplayWindow, ShowWindowReportsThePreviousVisibility)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT, WS_POPUP);
                  EXPECT_FALSE(IsWindowVisible(hwnd));
                  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
                  EXPECT_TRUE(IsWindowVisible(hwnd));
                  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWMINIMIZED));
                  EXPECT_TRUE(IsIconic(hwnd));
                  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
                  EXPECT_FALSE(IsWindowVisible(hwnd));
                  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
                  EXPECT_TRUE(IsIconic(hwnd)); // showing keeps it minimised; restoring does not
                  EXPECT_TRUE(ShowWindow(hwnd, SW_RESTORE));
                  EXPECT_FALSE(IsIconic(hwnd));
                  SyncDisplay();
              }));
}

TEST(DisplayWindow, TopmostWindowStaysAboveOthers)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND top = CreateTestWindow(0, 0, WIDTH, HEIGHT, WS_POPUP, WS_EX_TOPMOST);
                  HWND plain = CreateTestWindow(0, 0, WIDTH, HEIGHT, WS_POPUP);
                  const Uint32 topId = SdlWindowId(top), plainId = SdlWindowId(plain);
                  Uint32 topFlags = 0, plainFlags = 0;
                  CallOnDisplay([&] {
                      topFlags = SDL_GetWindowFlags(SDL_GetWindowFromID(topId));
                      plainFlags = SDL_GetWindowFlags(SDL_GetWindowFromID(plainId));
                  });
                  EXPECT_TRUE(topFlags & SDL_WINDOW_ALWAYS_ON_TOP);
                  EXPECT_FALSE(plainFlags & SDL_WINDOW_ALWAYS_ON_TOP);
              }));
}

TEST(DisplayWindow, NothingIsHostedWithoutADisplayLoop)
{
    EXPECT_FALSE(IsDisplayRunning());
    EXPECT_FALSE(DisplayCreateWindow(reinterpret_cast<HWND>(uintptr_t{7}), "x", WS_POPUP, 0, 0, 0, 10, 10));
    BYTE pixel[4] = {};
    EXPECT_FALSE(DisplayPresent(reinterpret_cast<HWND>(uintptr_t{7}), pixel, 1, 1, 4, nullptr, 0));
}

TEST(DisplayWindow, LoopRefusesToStartTwiceOrWithoutAUi)
{
    bool ran = false;
    EXPECT_EQ(0, RunWithDisplay([&] {
                  ran = true;
                  EXPECT_EQ(-1, RunWithDisplay([] { ADD_FAILURE() << "a second loop ran"; }));
              }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(-1, RunDisplayLoop(nullptr, nullptr));
}

TEST(DisplayWindow, MessageBoxStaysHeadlessOnTheDummyDriver)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  TakeRecordedMessageBoxes();
                  EXPECT_EQ(IDNO, MessageBoxA(nullptr, "问题", "标题", MB_YESNO | MB_DEFBUTTON2));
                  std::vector<RecordedMessageBox> boxes = TakeRecordedMessageBoxes();
                  ASSERT_EQ(1u, boxes.size());
                  EXPECT_EQ("问题", boxes[0].text);
              }));
}

} // namespace
