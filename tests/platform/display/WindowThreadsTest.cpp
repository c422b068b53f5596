#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int WIDTH = 16;
constexpr int HEIGHT = 8;

std::vector<BYTE> Solid(BYTE blue, BYTE green, BYTE red)
{
    std::vector<BYTE> bgra(WIDTH * HEIGHT * 4);
    for (size_t i = 0; i < bgra.size(); i += 4) {
        bgra[i] = blue;
        bgra[i + 1] = green;
        bgra[i + 2] = red;
    }
    return bgra;
}

bool Shows(HWND hwnd, BYTE blue, BYTE green, BYTE red)
{
    std::vector<BYTE> shown;
    int width = 0;
    int height = 0;
    if (!DisplayCaptureWindow(hwnd, shown, width, height) || width != WIDTH || height != HEIGHT)
        return false;
    for (size_t i = 0; i < shown.size(); i += 4) {
        if (shown[i] != blue || shown[i + 1] != green || shown[i + 2] != red)
            return false;
    }
    return true;
}

TEST(DisplayThreads, ExposedWindowIsRepaintedFromItsRetainedImage)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT);
                  std::vector<BYTE> image = Solid(10, 20, 30);
                  ASSERT_TRUE(DisplayPresent(hwnd, image.data(), WIDTH, HEIGHT, WIDTH * 4, nullptr, 0));
                  SyncDisplay();
                  ASSERT_TRUE(Shows(hwnd, 10, 20, 30));

                  // Something else drew over the window; the desktop says it is exposed again.
                  Uint32 id = SdlWindowId(hwnd);
                  CallOnDisplay([&] {
                      SDL_Surface* screen = SDL_GetWindowSurface(SDL_GetWindowFromID(id));
                      SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
                  });
                  ASSERT_TRUE(Shows(hwnd, 255, 255, 255));
                  PushWindowEvent(id, SDL_WINDOWEVENT_EXPOSED);
                  PushWindowEvent(id, SDL_WINDOWEVENT_CLOSE); // marks when the exposure has been handled
                  ASSERT_EQ(1u, CollectMessages(hwnd, {WM_CLOSE}, 1).size());
                  EXPECT_TRUE(Shows(hwnd, 10, 20, 30));
              }));
}

struct SecondThread {
    HANDLE windowReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND hwnd = nullptr;
    std::vector<MSG> messages;
};

DWORD WINAPI SecondThreadMain(LPVOID param)
{
    auto* second = static_cast<SecondThread*>(param);
    second->hwnd = CreateTestWindow(200, 0, WIDTH, HEIGHT);
    std::vector<BYTE> image = Solid(1, 2, 3);
    DisplayPresent(second->hwnd, image.data(), WIDTH, HEIGHT, WIDTH * 4, nullptr, 0);
    SetEvent(second->windowReady);
    second->messages = CollectMessages(second->hwnd, {WM_MOUSEMOVE}, 1);
    return 0;
}

TEST(DisplayThreads, EachWindowPaintsAndGetsInputOnItsOwnThread)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND mine = CreateTestWindow(0, 0, WIDTH, HEIGHT);
                  SecondThread second;
                  HANDLE thread = CreateThread(nullptr, 0, SecondThreadMain, &second, 0, nullptr);
                  ASSERT_NE(nullptr, thread);
                  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(second.windowReady, 5000));
                  EXPECT_NE(GetWindowThreadProcessId(mine, nullptr), GetWindowThreadProcessId(second.hwnd, nullptr));
                  EXPECT_TRUE(Shows(second.hwnd, 1, 2, 3));

                  // Input for the second window goes to its thread while this one is blocked in a wait.
                  PushMotion(SdlWindowId(second.hwnd), 4, 5);
                  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
                  CloseHandle(thread);
                  CloseHandle(second.windowReady);
                  ASSERT_EQ(1u, second.messages.size());
                  EXPECT_EQ(MAKELPARAM(4, 5), second.messages[0].lParam);
                  EXPECT_TRUE(CollectMessages(mine, {WM_MOUSEMOVE}, 0).empty());

                  // The second thread has ended and its window with it.
                  SyncDisplay();
                  EXPECT_EQ(0u, SdlWindowId(second.hwnd));
              }));
}

} // namespace
