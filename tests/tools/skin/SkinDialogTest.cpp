// The dialog templates of the default skin split the way the engine's dialogs need: a
// title strip across the top, thin rims, and a transparent middle for the client area.

#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/support/engine/DefaultSkin.h"

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/objects/DialogObject.h"

#include <gtest/gtest.h>

namespace {

// Right and bottom are exclusive edges, so the plain difference is the width: left 3 and right 10
// give 7.
int Width(const RECT& r) { return r.right - r.left; }

int Height(const RECT& r) { return r.bottom - r.top; }

TEST(SkinDialogs, TemplatesHaveATitleStripRimsAndAnOpenMiddle)
{
    // A failed ASSERT returns only from this callback. GoogleTest still records the failure,
    // whatever value RunEngineUi gives back.
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness h;
                  auto* resources =
                      dynamic_cast<ResourceModule*>(h.Window().GetGameCore()->FindModule(MODULE_ID_RESOURCE));
                  ASSERT_NE(nullptr, resources);
                  // Pictures are fetched by name below, so the six packs must be loaded before the
                  // painter is asked for one.
                  ASSERT_EQ(6, LoadDefaultSkin(*resources));
                  for (const char* name : {"系统信息框模板", "系统通知框模板"}) {
                      ImageRef frame;
                      h.Painter()->GetImageRef(&frame, name, 0);
                      ASSERT_NE(nullptr, frame.record) << name;
                      DialogObject dialog; // never created: only the template is analysed
                      dialog.SetTemplate(&frame);
                      dialog.ComputeLayout(260, 190);
                      const RECT middle = dialog.GetTemplateRect(DIALOG_CLIENT);
                      EXPECT_GE(Height(dialog.GetTemplateRect(DIALOG_TOP)), 20) << name << ": the title strip";
                      EXPECT_GE(Width(dialog.GetTemplateRect(DIALOG_LEFT)), 3) << name << ": the left rim";
                      EXPECT_GE(Height(dialog.GetTemplateRect(DIALOG_BOTTOM)), 3) << name << ": the bottom rim";
                      // The middle is compared with the template frame, not with the 260 by 190
                      // layout. It must be strictly larger than the rounded-down half: a frame 101
                      // wide needs at least 51.
                      EXPECT_GT(Width(middle), frame.width / 2) << name;
                      EXPECT_GT(Height(middle), frame.height / 3) << name;
                      RECT client;
                      // Unlike the DIALOG_CLIENT part of the template, this rectangle has to span
                      // the full laid-out size, title strip and rims included.
                      dialog.GetClientRect(&client);
                      EXPECT_EQ(260, Width(client)) << name;
                      EXPECT_EQ(190, Height(client)) << name;
                  }
              }));
}

} // namespace
