// A known scene drawn through the engine's modules (a painted background and a picture
// object) and read back where it is shown: from the headless display's window image, and
// from the screen of a real X server.

#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/support/XTestScreen.h"

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"
#include "platform/display/DisplayWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using Rgb = std::array<int, 3>;

// The window's client area on screen, 80 x 60 at (40, 30).
constexpr RECT kClient{40, 30, 120, 90};
constexpr Rgb kBackground{0, 0, 255};
constexpr Rgb kLeftHalf{255, 0, 0};
constexpr Rgb kRightHalf{0, 255, 0};

// A 16 x 12 24-bit BMP, left half red, right half green (rows bottom-up, B, G, R).
std::vector<BYTE> SplitSquareBmp()
{
    constexpr int kWidth = 16, kHeight = 12;
    std::vector<BYTE> bmp(54, 0);
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<BYTE>(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 54 + kWidth * kHeight * 3);
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    bmp[26] = 1;
    bmp[28] = 24;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& c = x < kWidth / 2 ? kLeftHalf : kRightHalf;
            bmp.insert(bmp.end(), {static_cast<BYTE>(c[2]), static_cast<BYTE>(c[1]), static_cast<BYTE>(c[0])});
        }
    }
    return bmp;
}

// Paints the background, places the picture at the client centre and lets the frames run;
// the picture's object goes to *shown when asked for.
void DrawKnownScene(EngineWindowHarness& h, PictureObject** shown = nullptr)
{
    const std::vector<BYTE> bmp = SplitSquareBmp();
    auto data = std::make_unique<BYTE[]>(bmp.size() + 1);
    std::memcpy(data.get(), bmp.data(), bmp.size());
    auto* resources = dynamic_cast<ResourceModule*>(h.Window().GetGameCore()->FindModule(MODULE_ID_RESOURCE));
    ASSERT_NE(nullptr, resources);
    ResourceKey id;
    resources->AddBuffer(&id, "square.bmp", std::move(data), static_cast<DWORD>(bmp.size()));
    ImageRef ref;
    h.Painter()->GetImageRef(&ref, "square", 0);
    ASSERT_NE(nullptr, ref.record);

    h.Painter()->ClearBackground(RGB(kBackground[0], kBackground[1], kBackground[2]));
    PictureObject* picture = h.Objects()->CreatePicture(ref, h.Root());
    picture->MoveTo(40, 30);
    picture->Show();
    picture->Refresh();
    h.Objects()->RedrawAll();
    h.Advance(30);
    if (shown)
        *shown = picture;
}

// Client points and the colour each must show: the picture spans x 32..47, y 24..35.
struct Probe {
    int x, y;
    Rgb rgb;
};
const Probe kProbes[] = {
    {2, 2, kBackground}, {77, 57, kBackground}, {30, 30, kBackground}, {49, 30, kBackground},
    {33, 25, kLeftHalf}, {38, 34, kLeftHalf},   {41, 25, kRightHalf},  {46, 34, kRightHalf},
};

TEST(KnownScene, TheHeadlessWindowShowsWhatTheModulesDrew)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness h(kClient);
                  DrawKnownScene(h);
                  std::vector<BYTE> shown;
                  int width = 0, height = 0;
                  ASSERT_TRUE(DisplayCaptureWindow(h.Hwnd(), shown, width, height));
                  ASSERT_EQ(80, width);
                  ASSERT_EQ(60, height);
                  for (const Probe& p : kProbes) {
                      const BYTE* pixel = &shown[(static_cast<size_t>(p.y) * width + p.x) * 4];
                      EXPECT_EQ(p.rgb, (Rgb{pixel[2], pixel[1], pixel[0]})) << p.x << "," << p.y;
                  }
              }));
}

// A frame that covers the window goes to the screen whole and the painter draws on in the
// buffer the screen gave back; a later frame of a few rectangles brings only those. Through
// whole and partial frames in turn, the screen shows the scene of the last frame, every pixel.
TEST(KnownScene, WholeAndPartialFramesInTurnShowTheLastSceneWhole)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness h(kClient);
                  PictureObject* picture = nullptr;
                  DrawKnownScene(h, &picture);
                  ASSERT_NE(nullptr, picture);
                  struct Step {
                      LONG x, y;
                      bool whole;
                  };
                  const Step steps[] = {{20, 20, false}, {60, 40, true}, {61, 41, false}, {12, 50, false},
                                        {40, 30, true},  {40, 30, true}, {70, 10, false}};
                  for (const Step& step : steps) {
                      picture->MoveTo(step.x, step.y);
                      picture->Refresh();
                      if (step.whole)
                          h.Objects()->RedrawAll();
                      h.Advance(30);
                      std::vector<BYTE> shown;
                      int width = 0, height = 0;
                      ASSERT_TRUE(DisplayCaptureWindow(h.Hwnd(), shown, width, height));
                      ASSERT_EQ(80, width);
                      ASSERT_EQ(60, height);
                      int wrong = 0;
                      for (int y = 0; y < height; ++y) {
                          for (int x = 0; x < width; ++x) {
                              const int px = x - (step.x - 8), py = y - (step.y - 6);
                              const bool inside = px >= 0 && px < 16 && py >= 0 && py < 12;
                              const Rgb& expected = !inside ? kBackground : px < 8 ? kLeftHalf : kRightHalf;
                              const BYTE* pixel = &shown[(static_cast<size_t>(y) * width + x) * 4];
                              wrong += expected != Rgb{pixel[2], pixel[1], pixel[0]} ? 1 : 0;
                          }
                      }
                      EXPECT_EQ(0, wrong) << "at " << step.x << "," << step.y << (step.whole ? " whole" : "");
                  }
              }));
}

TEST(KnownScene, TheEngineWindowShowsItOnARealXScreen)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(200, 150)) << "Xvfb did not start";

    X11LeaksIgnored leaksIgnored;
    EXPECT_EQ(0, RunEngineUi([&] {
                  EngineWindowHarness h(kClient);
                  DrawKnownScene(h);
                  const std::optional<XScreenshot> shot = screen.WaitForShot([&](const XScreenshot& shown) {
                      for (const Probe& p : kProbes)
                          if (shown.Rgb(kClient.left + p.x, kClient.top + p.y) != p.rgb)
                              return false;
                      return true;
                  });
                  ASSERT_TRUE(shot) << "the known scene never showed on the screen";
                  ASSERT_EQ(200, shot->Width());
                  ASSERT_EQ(150, shot->Height());
                  for (const Probe& p : kProbes)
                      EXPECT_EQ(p.rgb, shot->Rgb(kClient.left + p.x, kClient.top + p.y)) << p.x << "," << p.y;
                  // Around the window the X server's black root shows.
                  EXPECT_EQ((Rgb{0, 0, 0}), shot->Rgb(kClient.left - 3, kClient.top - 3));
                  EXPECT_EQ((Rgb{0, 0, 0}), shot->Rgb(kClient.right + 3, kClient.bottom + 3));
              }))
        << "no display on " << screen.Display();
}

} // namespace
