#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>

namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 32;

void Fill(ZeroedVector<BYTE>& frame, uint32_t bgra)
{
    for (size_t i = 0; i < frame.size(); i += 4)
        std::memcpy(&frame[i], &bgra, 4);
}

// A whole frame whose every pixel is the given B,G,R,A value.
ZeroedVector<BYTE> Frame(uint32_t bgra, int width = WIDTH, int height = HEIGHT)
{
    ZeroedVector<BYTE> frame(static_cast<size_t>(width) * height * 4);
    Fill(frame, bgra);
    return frame;
}

uint32_t PixelAt(const std::vector<BYTE>& shown, int width, int x, int y)
{
    uint32_t p;
    std::memcpy(&p, &shown[(static_cast<size_t>(y) * width + x) * 4], 4);
    return p;
}

// True when every pixel of the window's screen is `bgra` (the screen's alpha is 255).
bool ShowsOnly(HWND hwnd, uint32_t bgra)
{
    std::vector<BYTE> shown;
    int width = 0;
    int height = 0;
    if (!DisplayCaptureWindow(hwnd, shown, width, height))
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (PixelAt(shown, width, x, y) != (bgra | 0xFF000000u))
                return false;
    return true;
}

TEST(DisplayHandOver, TheWindowTakesTheFrameAndGivesBackItsPreviousImage)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT);
                  // The window has no image of this size yet: it takes the first frame too,
                  // and the caller gets a new buffer of zeros.
                  ZeroedVector<BYTE> frame = Frame(0xFF112233);
                  const BYTE* const first = frame.data();
                  ASSERT_TRUE(DisplayHandOver(hwnd, frame, WIDTH, HEIGHT));
                  EXPECT_NE(first, frame.data());
                  EXPECT_EQ(Frame(0), frame);
                  SyncDisplay();
                  EXPECT_TRUE(ShowsOnly(hwnd, 0x112233));

                  // From then on the window keeps the frame and the caller gets the previous image.
                  Fill(frame, 0xFF445566);
                  ASSERT_TRUE(DisplayHandOver(hwnd, frame, WIDTH, HEIGHT));
                  EXPECT_EQ(first, frame.data());
                  EXPECT_EQ(Frame(0xFF112233), frame);
                  // Drawing into what came back changes nothing on screen.
                  Fill(frame, 0xFF778899);
                  SyncDisplay();
                  EXPECT_TRUE(ShowsOnly(hwnd, 0x445566));

                  // A copying present of a part lands on the handed-over image.
                  const RECT part{0, 0, 8, 4};
                  ASSERT_TRUE(DisplayPresent(hwnd, frame.data(), WIDTH, HEIGHT, WIDTH * 4, &part, 1));
                  SyncDisplay();
                  std::vector<BYTE> shown;
                  int width = 0;
                  int height = 0;
                  ASSERT_TRUE(DisplayCaptureWindow(hwnd, shown, width, height));
                  EXPECT_EQ(0xFF778899u, PixelAt(shown, width, 7, 3));
                  EXPECT_EQ(0xFF445566u, PixelAt(shown, width, 8, 3));
                  EXPECT_EQ(0xFF445566u, PixelAt(shown, width, 7, 4));
              }));
}

// A frame of a new size (the window was resized) is taken as the first one was: what comes
// back has the new size, never the old image's.
TEST(DisplayHandOver, AFrameOfANewSizeReplacesTheImageAndGetsABufferOfItsSize)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT);
                  ZeroedVector<BYTE> frame = Frame(0xFF112233);
                  ASSERT_TRUE(DisplayHandOver(hwnd, frame, WIDTH, HEIGHT));
                  for (const auto& [width, height] : {std::pair{WIDTH / 2, HEIGHT / 2}, std::pair{WIDTH, HEIGHT}}) {
                      ZeroedVector<BYTE> resized = Frame(0xFF445566, width, height);
                      ASSERT_TRUE(DisplayHandOver(hwnd, resized, width, height)) << width;
                      EXPECT_EQ(Frame(0, width, height), resized) << width;
                      // The next frame of that size gets the one just taken, once that is on
                      // the screen (while it is still being copied there, a spare comes back).
                      SyncDisplay();
                      Fill(resized, 0xFF778899);
                      ASSERT_TRUE(DisplayHandOver(hwnd, resized, width, height)) << width;
                      EXPECT_EQ(Frame(0xFF445566, width, height), resized) << width;
                  }
                  SyncDisplay();
                  EXPECT_TRUE(ShowsOnly(hwnd, 0x778899));
              }));
}

TEST(DisplayHandOver, RefusesFramesOfAnotherSizeAndUnknownWindows)
{
    EXPECT_EQ(
        0, RunWithDisplay([] {
            HWND hwnd = CreateTestWindow(0, 0, WIDTH, HEIGHT);
            const HWND unknown = reinterpret_cast<HWND>(uintptr_t{0xDEAD});
            struct Case {
                HWND hwnd;
                size_t bytes;
                int width, height;
            };
            const size_t whole = static_cast<size_t>(WIDTH) * HEIGHT * 4;
            const Case cases[] = {
                {hwnd, whole - 4, WIDTH, HEIGHT}, {hwnd, whole + 4, WIDTH, HEIGHT}, {hwnd, 0, 0, 0},
                {hwnd, whole, -WIDTH, -HEIGHT},   {hwnd, whole, WIDTH, 0},          {unknown, whole, WIDTH, HEIGHT},
            };
            for (const Case& c : cases) {
                ZeroedVector<BYTE> frame(c.bytes, 0x5A);
                EXPECT_FALSE(DisplayHandOver(c.hwnd, frame, c.width, c.height)) << c.bytes << " " << c.width;
                EXPECT_EQ(ZeroedVector<BYTE>(c.bytes, 0x5A), frame) << c.bytes << " " << c.width;
            }
        }));
}

// Another thread hands over frame after frame, each drawn into the buffer that the previous
// hand-over gave back, while the screen copies the frames out: every picture of the screen
// is one frame whole, never two mixed.
TEST(DisplayHandOver, AFramePresentedWhileTheNextIsDrawnShowsWhole)
{
    constexpr int BIG_WIDTH = 640;
    constexpr int BIG_HEIGHT = 480;
#if defined(__SANITIZE_THREAD__)
    // Every access checked: a tenth of the frames still crosses many screen copies.
    constexpr uint32_t FRAMES = 100;
#else
    constexpr uint32_t FRAMES = 1000;
#endif
    EXPECT_EQ(0, RunWithDisplay([] {
                  HWND hwnd = CreateTestWindow(0, 0, BIG_WIDTH, BIG_HEIGHT);
                  ZeroedVector<BYTE> first = Frame(0xFF000000, BIG_WIDTH, BIG_HEIGHT);
                  ASSERT_TRUE(DisplayHandOver(hwnd, first, BIG_WIDTH, BIG_HEIGHT));
                  std::atomic<bool> done{false};
                  std::atomic<int> refused{0};
                  std::thread painter([&] {
                      ZeroedVector<BYTE> frame(first.size());
                      for (uint32_t n = 1; n <= FRAMES; ++n) {
                          Fill(frame, 0xFF000000u | (n * 0x010203u & 0xFFFFFFu));
                          if (!DisplayHandOver(hwnd, frame, BIG_WIDTH, BIG_HEIGHT))
                              ++refused;
                      }
                      done = true;
                  });
                  int pictures = 0;
                  int mixed = 0;
                  while (!done || pictures == 0) {
                      std::vector<BYTE> shown;
                      int width = 0;
                      int height = 0;
                      if (!DisplayCaptureWindow(hwnd, shown, width, height))
                          break;
                      ++pictures;
                      const uint32_t corner = PixelAt(shown, width, 0, 0);
                      for (int y = 0; y < height; ++y) {
                          if (PixelAt(shown, width, width - 1, y) != corner || PixelAt(shown, width, 0, y) != corner ||
                              PixelAt(shown, width, width / 2, y) != corner) {
                              ++mixed;
                              break;
                          }
                      }
                  }
                  painter.join();
                  EXPECT_EQ(0, refused.load());
                  EXPECT_EQ(0, mixed) << "of " << pictures << " pictures";
                  SyncDisplay();
                  EXPECT_TRUE(ShowsOnly(hwnd, FRAMES * 0x010203u & 0xFFFFFFu));
              }));
}

} // namespace
