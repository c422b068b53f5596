// Tool tips: canvas sizes from the width estimate, placement above the target kept inside the
// surface, fading in on hover and hiding at once on leave or a press.

#include "engine/objects/ToolTip.h"
#include "engine/objects/CanvasObject.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ToolTipTest, CanvasWidthFromTheTextEstimate)
{
    struct Case {
        std::string text;
        int32_t maxWidth;
        double width;
    } cases[] = {
        {std::string(20, 'a'), 200, 126}, // 12 x 20 / 2 = 120, plus the margins
        {std::string(20, 'a'), 100, 106}, // at the maximum: wraps
        {std::string(20, 'a'), 120, 126}, // equal to the estimate: the maximum
        {"\xD6\xD0\xD6\xD0", 200, 30},    // a double-byte character counts two bytes
        {"", 200, 6},
        {std::string(20, 'a'), -1, 126}, // unsigned compare: -1 is no limit
    };
    EXPECT_EQ(0, RunEngineUi([&] {
                  WidgetScene s;
                  auto* tip = s.Add(new ToolTip);
                  for (const Case& c : cases) {
                      tip->SetText(c.text.c_str(), c.maxWidth);
                      EXPECT_DOUBLE_EQ(tip->GetWidth(), c.width) << c.text << " " << c.maxWidth;
                      EXPECT_EQ(tip->GetCanvas()->GetCanvasWidth(), static_cast<int32_t>(c.width));
                  }
                  EXPECT_EQ(tip->FitToText("abc", 200), 3);
              }));
}

TEST(ToolTipTest, PlacementAboveTheTargetInsideTheSurface)
{
    // The tip is 126 x h; the surface is 200 wide.
    struct Case {
        const char* name;
        double x, y; // the target's centre; the target is 20 x 20
        double tipX, tipTopAtLeast;
        bool touchesTarget;
    } cases[] = {
        {"room to the right", 30, 100, -1, 0, true},
        {"at the right edge", 190, 100, 200 - 63, 0, true},
        {"at the top", 30, 10, -1, 0, false},
    };
    EXPECT_EQ(0, RunEngineUi([&] {
                  WidgetScene s;
                  auto* tip = s.Add(new ToolTip);
                  tip->SetText(std::string(20, 'a').c_str(), 200);
                  const double hw = tip->GetWidth() / 2;
                  const double hh = tip->GetHeight() / 2;
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.name);
                      GameObject* target = s.h.Root()->CreateObject();
                      target->SetSize(20, 20);
                      target->MoveTo(c.x, c.y);
                      tip->PlaceNear(target);
                      const double expectedX = c.tipX >= 0 ? c.tipX : static_cast<int32_t>(c.x + hw);
                      EXPECT_DOUBLE_EQ(tip->GetX(), expectedX);
                      EXPECT_LE(tip->GetRight(), 200.0);
                      EXPECT_GE(tip->GetLeft(), 0.0);
                      EXPECT_GE(tip->GetTop(), c.tipTopAtLeast);
                      if (c.touchesTarget)
                          EXPECT_DOUBLE_EQ(tip->GetY(), static_cast<int32_t>(target->GetTop() - hh));
                      else
                          EXPECT_DOUBLE_EQ(tip->GetY(), static_cast<int32_t>(hh));
                  }
                  // Wider than the surface: the left edge wins.
                  tip->SetText(std::string(60, 'a').c_str(), 400);
                  GameObject* target = s.h.Root()->CreateObject();
                  target->SetSize(20, 20);
                  target->MoveTo(100, 100);
                  tip->PlaceNear(target);
                  EXPECT_DOUBLE_EQ(tip->GetLeft(), 0.0);
              }));
}

TEST(ToolTipTest, HoverFadesInAndLeavingHidesAtOnce)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  GameObject* target = s.h.Root()->CreateObject();
                  target->SetSize(40, 20);
                  target->MoveTo(60, 100);
                  target->Show();
                  target->Refresh();
                  auto* tip = s.Add(new ToolTip);
                  tip->AttachTo(nullptr, "ignored", 200); // nothing changes, not even the text
                  const double emptyWidth = tip->GetWidth();
                  tip->AttachTo(target, "Tip text", 200);
                  tip->AttachTo(target, "Tip text", 200); // equal bindings are not added twice
                  EXPECT_NE(tip->GetWidth(), emptyWidth);
                  EXPECT_EQ(target->GetEventBindings().size(), 3u);
                  EXPECT_FALSE(tip->IsShown());

                  s.Move(60, 100);
                  EXPECT_TRUE(tip->IsShown());
                  EXPECT_LT(tip->GetAlpha(), 1.0);
                  EXPECT_DOUBLE_EQ(tip->GetBottom(), target->GetTop()); // just above the target
                  s.Frames(200);
                  EXPECT_DOUBLE_EQ(tip->GetAlpha(), 1.0);

                  s.Move(150, 20);
                  EXPECT_FALSE(tip->IsShown());

                  // Leaving during the fade hides at once; re-entering fades from the current opacity.
                  s.Move(60, 100);
                  s.Frames(30);
                  const double midway = tip->GetAlpha();
                  EXPECT_GT(midway, 0.0);
                  EXPECT_LT(midway, 1.0);
                  s.Move(150, 20);
                  EXPECT_FALSE(tip->IsShown());
                  s.Frames(200);
                  EXPECT_FALSE(tip->IsShown()); // the stopped fade does not show it again

                  // A press on the target hides the tip: what it opens comes up there.
                  s.Move(60, 100);
                  s.Frames(200);
                  EXPECT_TRUE(tip->IsShown());
                  s.Down(60, 100);
                  EXPECT_FALSE(tip->IsShown());
                  s.Frames(200);
                  EXPECT_FALSE(tip->IsShown());
              }));
}

TEST(ToolTipTest, AShowForATargetDeletedMeanwhileOnlyFadesIn)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  GameObject* target = s.h.Root()->CreateObject();
                  target->SetSize(40, 20);
                  target->MoveTo(60, 100);
                  auto* tip = s.Add(new ToolTip);
                  tip->AttachTo(target, "Tip text", 200);
                  tip->MoveTo(30, 30);
                  tip->PostEvent(ObjectEvent{tip->GetId(), EVENT_SHOW, ParamOf(target), 0});
                  s.h.Root()->DeleteObject(target, FALSE); // the queued show still names it
                  s.Frames(300);
                  EXPECT_TRUE(tip->IsShown());
                  EXPECT_DOUBLE_EQ(tip->GetX(), 30); // not placed from the deleted target
                  EXPECT_DOUBLE_EQ(tip->GetAlpha(), 1.0);
              }));
}

} // namespace
