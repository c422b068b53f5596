#include "engine/objects/ObjectModule.h"
#include "platform/display/DisplayWindows.h"
#include "tests/engine/window/EngineWindowHarness.h"

#include <gtest/gtest.h>

namespace {

// While the engine window is minimised no frame is built; the dirty rectangles wait and go
// out in one frame after the restore.
TEST(ObjectModuleWindow, MinimisedWindowKeepsItsDirtyRectangles)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  ObjectModule* objects = harness.Objects();
                  harness.Advance(50);
                  ProbeObject* a = harness.AddProbe(40, 40, 10, 10);
                  ProbeObject* b = harness.AddProbe(120, 90, 10, 10);
                  harness.Advance(50);
                  EXPECT_TRUE(objects->GetDirtyRects().empty());

                  ShowWindow(harness.Hwnd(), SW_MINIMIZE);
                  ASSERT_TRUE(IsIconic(harness.Hwnd()));
                  a->MoveTo(60, 40);
                  a->Refresh();
                  harness.Advance(50);
                  b->SetAlpha(0.5);
                  b->Refresh();
                  harness.Advance(50);
                  EXPECT_EQ(objects->GetDirtyRects().size(), 2u); // old and new area of a, and b, merged

                  ShowWindow(harness.Hwnd(), SW_RESTORE);
                  harness.Advance(50);
                  EXPECT_TRUE(objects->GetDirtyRects().empty());
              }));
}

} // namespace
