// Parts that widgets make on first use: a button's caption canvas, a progress bar's text
// canvas and a scroll bar's thumb icon.

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/ProgressBar.h"
#include "engine/objects/ScrollBar.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

namespace {

// The pointer from the first call is kept and compared with a second call's, since a button that
// made a new canvas each time would still pass the null check.
TEST(WidgetPartsTest, ButtonCaptionCanvasIsMadeOnceOverThePicture)
{
    // A failed ASSERT leaves only this lambda, so RunEngineUi still returns 0: the 0 tells that
    // the body ran, not that its checks held.
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  auto* button = s.Add(new Button);
                  EXPECT_EQ(button->GetCaptionCanvas(), nullptr); // no picture yet
                  // Four stacked frames of 41 x 21 make 84 rows, yet the canvas must be 21 high:
                  // it takes the size of one frame.
                  const ImageRef image = s.Image(41, 21, 4);
                  button->Create(&image, nullptr, 0, 0);
                  button->MoveTo(50, 50);
                  CanvasObject* caption = button->GetCaptionCanvas();
                  ASSERT_NE(caption, nullptr);
                  EXPECT_EQ(button->GetCaptionCanvas(), caption);
                  EXPECT_EQ(caption->GetCanvasWidth(), 41);
                  EXPECT_EQ(caption->GetCanvasHeight(), 21);
                  EXPECT_DOUBLE_EQ(caption->GetX(), 50);
                  EXPECT_NEAR(caption->GetDepth(), button->GetPicture()->GetDepth() + 0.01, 1e-9);
                  button->SetCaption("OK", 0xFFFFFF, 14);
                  TextStyle style{};
                  caption->GetStyle(&style);
                  EXPECT_EQ(style.nHeight, 14);
                  button->MoveTo(80, 60); // the caption follows the picture
                  EXPECT_DOUBLE_EQ(caption->GetX(), 80);
              }));
}

TEST(WidgetPartsTest, ProgressTextCanvasFontFollowsTheBarHeight)
{
    // The expected sizes fit the smaller of the property and two thirds of the bar height: 12
    // against 20 gives 12, 12 against 8 gives 8, and 20 against 6 gives 6.
    struct Case {
        uint16_t barHeight;
        int32_t property, size;
    } cases[] = {{30, 12, 12}, {12, 12, 8}, {9, 20, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.barHeight);
                      WidgetScene s;
                      // Set before the bar makes its text canvas, so that the value is there when
                      // the font size is chosen.
                      s.h.Root()->SetIntProperty(5, c.property);
                      auto* bar = s.Add(new ProgressBar);
                      // The images differ in width, 120 and 100, so the canvas width of 100
                      // checked below can come only from the second one.
                      bar->Create(s.Image(120, 30, 1), s.Image(100, c.barHeight, 1), 0.5);
                      CanvasObject* text = bar->GetTextCanvas();
                      ASSERT_NE(text, nullptr);
                      EXPECT_EQ(bar->GetTextCanvas(), text);
                      TextStyle style{};
                      text->GetStyle(&style);
                      EXPECT_EQ(style.nHeight, c.size);
                      bar->SetText("50%", 0xFFFFFF, 20); // a size for this text only
                      text->GetStyle(&style);
                      EXPECT_EQ(style.nHeight, c.size);
                      EXPECT_EQ(text->GetCanvasWidth(), 100);
                  }));
    }
}

TEST(WidgetPartsTest, ScrollThumbIconFollowsTheThumb)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  auto* bar = s.Add(new ScrollBar);
                  bar->Create(0, 20, 120, 1, 0);
                  bar->MoveTo(100, 75);
                  bar->SetThumbIcon(s.Image(8, 8, 1));
                  PictureObject* icon = bar->GetThumbIcon();
                  ASSERT_NE(icon, nullptr);
                  // The icon was made before this call, so equal positions afterwards show that it
                  // keeps to the thumb and was not just placed once.
                  bar->SetScroll(900, 100, 1000, -1.0);
                  EXPECT_DOUBLE_EQ(icon->GetY(), bar->GetThumb()->GetY());
                  EXPECT_NEAR(icon->GetDepth(), bar->GetThumb()->GetDepth() + 0.5, 1e-9);
                  bar->SetThumbIcon(s.Image(6, 10, 1)); // the same picture, new image and size
                  EXPECT_EQ(bar->GetThumbIcon(), icon);
                  EXPECT_DOUBLE_EQ(icon->GetHeight(), 10);
              }));
}

} // namespace
