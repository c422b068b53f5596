// The engine window on the headless display: modules, frame timer, sizes, paint and teardown.

#include "tests/engine/window/EngineWindowHarness.h"

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/objects/InputModule.h"
#include "engine/objects/ObjectModule.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/display/DisplayWindows.h"

#include <gtest/gtest.h>

namespace {

// Counts its updates; with interval 0 it updates in every frame whose clock moved on.
class FrameCounter : public EngineModule {
public:
    explicit FrameCounter(int* updates) : m_updates(updates) { SetInterval(0); }
    int Load() override { return 1; }
    void Unload() override {}
    void Update() override { ++*m_updates; }
    DWORD GetId() override { return 2001; }
    const char* GetName() override { return "FrameCounter"; }
    int OnMessage(DWORD, EngineParam, EngineParam) override { return 0; }

private:
    // Points at the test's own variable, because the module itself is handed over to the core and
    // the test reads the count from outside.
    int* m_updates;
};

TEST(LumivaneWnd, InitLoadsTheModulesAndLaysTheRootOutAtTheClientSize)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  // The rectangle starts away from 0, 0 so that sizes and positions can't be mixed
                  // up: 210 - 10 gives the width 200 and 170 - 20 the height 150, while the view
                  // rectangle below must still start at 0, 0.
                  EngineWindowHarness harness(RECT{10, 20, 210, 170});
                  GameCore* core = harness.Window().GetGameCore();
                  for (DWORD id : {MODULE_ID_RESOURCE, MODULE_ID_OBJECT, MODULE_ID_PAINT, MODULE_ID_INPUT})
                      EXPECT_NE(nullptr, core->FindModule(id)) << id;
                  EXPECT_EQ(harness.Hwnd(), core->GetMainWindow());
                  EXPECT_EQ(200, harness.Window().GetWidth());
                  EXPECT_EQ(150, harness.Window().GetHeight());
                  EXPECT_EQ(200, harness.Painter()->GetWidth());
                  EXPECT_EQ(150, harness.Painter()->GetHeight());
                  RECT view;
                  harness.Objects()->GetViewRect(&view);
                  EXPECT_EQ(0, view.left);
                  EXPECT_EQ(0, view.top);
                  EXPECT_EQ(200, view.right);
                  EXPECT_EQ(150, view.bottom);
                  EXPECT_EQ(harness.Root(), harness.Window().GetRootObject());
                  EXPECT_NE(0u, harness.Root()->GetId());
                  // Exactly one Layout call has come from creation and Init together; the size
                  // test further down counts on from this 1.
                  EXPECT_EQ(1, harness.Root()->layouts);
              }));
}

TEST(LumivaneWnd, TwoWindowsTakeConsecutiveFrameTimerIds)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  // Both windows are alive at once, so they can't share an id. The first id is
                  // expected again in each run, which holds only if windows of earlier tests in
                  // the same process leave it free.
                  EngineWindowHarness first;
                  EngineWindowHarness second;
                  EXPECT_EQ(LUMIVANE_FIRST_TIMER_ID, first.Window().GetFrameTimerId());
                  EXPECT_EQ(LUMIVANE_FIRST_TIMER_ID + 1, second.Window().GetFrameTimerId());
              }));
}

TEST(LumivaneWnd, FrameTimerRunsTheCoreEveryFiveMilliseconds)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  int updates = 0;
                  harness.Window().GetGameCore()->LoadModule(std::make_unique<FrameCounter>(&updates), TRUE, FALSE);
                  // At one frame every 5 ms, 100 ms make 20 updates. The next 4 ms end at 104,
                  // short of the following frame, and the last one reaches 105 for update 21.
                  harness.Advance(100);
                  EXPECT_EQ(20, updates);
                  harness.Advance(4);
                  EXPECT_EQ(20, updates);
                  harness.Advance(1);
                  EXPECT_EQ(21, updates);
              }));
}

TEST(LumivaneWnd, SizeMessagesRelayoutOnlyForANewNonEmptySize)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  struct Case {
                      const char* what;
                      int cx, cy;
                      int width, height; // the stored size afterwards
                      int layouts;       // Layout calls so far
                  };
                  // The rows build on each other in one window, so their order matters. The first
                  // three leave 200 x 150 and the single layout from Init untouched; then 320 x
                  // 150 brings the count to 2 and 320 x 240 to 3.
                  const Case cases[] = {
                      {"zero width (minimised)", 0, 150, 200, 150, 1},  {"zero height", 200, 0, 200, 150, 1},
                      {"the stored size again", 200, 150, 200, 150, 1}, {"a new width", 320, 150, 320, 150, 2},
                      {"a new height", 320, 240, 320, 240, 3},
                  };
                  for (const Case& c : cases) {
                      // Sent, not posted: the window procedure has finished when the call returns,
                      // so the results can be read without pumping.
                      SendMessageA(harness.Hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.cx, c.cy));
                      EXPECT_EQ(c.width, harness.Window().GetWidth()) << c.what;
                      EXPECT_EQ(c.height, harness.Window().GetHeight()) << c.what;
                      EXPECT_EQ(c.width, harness.Painter()->GetWidth()) << c.what;
                      EXPECT_EQ(c.layouts, harness.Root()->layouts) << c.what;
                  }
                  RECT view;
                  harness.Objects()->GetViewRect(&view);
                  EXPECT_EQ((RECT{0, 0, 320, 240}).right, view.right);
                  EXPECT_EQ(240, view.bottom);
              }));
}

TEST(LumivaneWnd, BackgroundNeverErasedAndCopyDataGoesToTheRoot)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  // A nonzero answer tells Windows that the background is dealt with, so the
                  // system doesn't fill it before the engine paints.
                  EXPECT_EQ(1, SendMessageA(harness.Hwnd(), WM_ERASEBKGND, 0, 0));
                  char payload[] = "hall";
                  COPYDATASTRUCT data{7, sizeof payload, payload};
                  // WM_COPYDATA has to be sent, since the structure and its payload are locals
                  // that need to be valid only until the call returns. The root keeps just the
                  // dwData value, 7.
                  SendMessageA(harness.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
                  EXPECT_EQ((std::vector<ULONG_PTR>{7}), harness.Root()->copied);
              }));
}

TEST(LumivaneWnd, PaintedFramesReachTheScreenThroughWmPaint)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness(RECT{0, 0, 64, 48});
                  harness.Painter()->ClearBackground(RGB(200, 40, 10));
                  harness.Objects()->RedrawAll();
                  // Drawing reaches the window only when frames run and their paint messages are
                  // handled; 20 ms give the 5 ms timer four turns.
                  harness.Advance(20);
                  std::vector<BYTE> shown;
                  int width = 0, height = 0;
                  ASSERT_TRUE(DisplayCaptureWindow(harness.Hwnd(), shown, width, height));
                  ASSERT_EQ(64, width);
                  ASSERT_EQ(48, height);
                  // Pixel indices into rows of 64: the first pixel, the last one (3071) and x 30,
                  // y 20 (1310). Each is multiplied by 4 below, as a captured pixel takes four
                  // bytes.
                  for (size_t at : {size_t{0}, size_t(64 * 48 - 1), size_t(64 * 20 + 30)}) {
                      EXPECT_EQ(10, shown[at * 4]) << at;      // B
                      EXPECT_EQ(40, shown[at * 4 + 1]) << at;  // G
                      EXPECT_EQ(200, shown[at * 4 + 2]) << at; // R
                  }
                  // No rectangle may be left over, or the painter would still hold areas that it
                  // has not brought to the screen.
                  EXPECT_TRUE(harness.Painter()->GetInvalidRects().empty());
              }));
}

TEST(LumivaneWnd, DestroyUnloadsTheModulesAndStopsTheFrames)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  // Fetched before the window goes and used after it: the harness still holds the
                  // window object when the handle is gone.
                  GameCore* core = harness.Window().GetGameCore();
                  HWND hwnd = harness.Hwnd();
                  ASSERT_TRUE(DestroyWindow(hwnd));
                  EXPECT_EQ(nullptr, core->FindModule(MODULE_ID_INPUT));
                  EXPECT_EQ(nullptr, core->FindModule(MODULE_ID_OBJECT));
                  EXPECT_EQ(nullptr, harness.Window().GetRootObject());
                  // The harness destructor relies on this null to skip a second DestroyWindow.
                  EXPECT_EQ(nullptr, harness.Hwnd());
                  int updates = 0;
                  // Loaded only after the teardown, so that it counts frames that still come. A
                  // running 5 ms timer would give ten updates in the 50 ms; 0 shows that it has
                  // stopped.
                  core->LoadModule(std::make_unique<FrameCounter>(&updates), TRUE, FALSE);
                  harness.Advance(50);
                  EXPECT_EQ(0, updates);
              }));
}

} // namespace

namespace {

TEST(LumivaneWnd, InitGoesOnWithoutMusicAndSaysSoInTheRunLog)
{
    // An output that cannot open, as without a sound card (the SDL output itself finds its
    // device only with the first sound).
    NullAudioOutput::Install(false);
    EXPECT_EQ(
        0, RunEngineUi([] {
            // The modules load while the harness is constructed, so the failing output has to be
            // installed before this point.
            EngineWindowHarness harness;
            GameCore* core = harness.Window().GetGameCore();
            EXPECT_EQ(nullptr, core->FindModule(MODULE_ID_MUSIC));
            EXPECT_NE(nullptr, core->FindModule(MODULE_ID_INPUT));
            // The log is read inside the body, because RunEngineUi drops the run's folder as soon
            // as the loop has ended.
            EXPECT_NE(
                std::string::npos,
                EngineUiFolder().Read("GameRun.log").find("MusicModule did not load: the engine runs without sound"));
        }));
}

} // namespace
