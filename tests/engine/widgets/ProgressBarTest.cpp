// The progress bar: clamped values and a thumb kept on the bar, presses, drags of the thumb and
// of the bar and the dragging state, glides, and an empty bar that would divide by zero.

#include "engine/objects/ProgressBar.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/ScrollPosition.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr DWORD kArrived = 80001500;

// Keeps what the bar reports (the pointers are valid only during the call).
class SeekOwner : public UIObject {
public:
    DWORD OnEvent(const ObjectEvent& event) override
    {
        if (event.dwEventId == EVENT_PROGRESS_SEEK)
            values.push_back(*ParamPtr<double>(event.param1));
        else if (event.dwEventId == EVENT_SCROLL_FIRST)
            drags.push_back(*ParamPtr<ScrollPosition>(event.param1));
        else
            others.push_back(event.dwEventId);
        return 1;
    }
    std::vector<double> values;
    std::vector<ScrollPosition> drags;
    std::vector<DWORD> others;
};

// A 140 x 10 background centred at (100, 75) (x 30..170) with a 100 x 10 bar (x 50..150).
struct Bar {
    explicit Bar(WidgetScene& s, uint16_t barWidth = 100)
    {
        owner = s.Add(new SeekOwner);
        bar = s.Add(new ProgressBar);
        bar->Create(s.Image(140, 10, 1), s.Image(barWidth, 10, 1), 0.0);
        bar->MoveTo(100, 75);
        bar->GetBarCanvas()->MoveTo(50 + barWidth / 2.0, 75);
        bar->Show();
        bar->Refresh();
    }
    void AddThumb(WidgetScene& s)
    {
        bar->SetThumb(s.Image(6, 14, 2), owner->GetId());
        bar->EnableSeek(TRUE);
        s.Frames(30);
    }
    SeekOwner* owner;
    ProgressBar* bar;
};

TEST(ProgressBarTest, ValuesAreClampedAndDrawnTruncated)
{
    struct Case {
        double set, value;
        int32_t filled; // opaque columns of the bar canvas
    } cases[] = {
        {0.5, 0.5, 50},         {1.5, 1.0, 100},      {-0.2, 0.0, 0},
        {0.004, 0.004, 0}, // 0.4 of a pixel truncates to nothing
        {std::nan(""), 0.0, 0}, {INFINITY, 1.0, 100}, {-INFINITY, 0.0, 0},
    };
    EXPECT_EQ(0, RunEngineUi([&] {
                  WidgetScene s;
                  Bar b(s);
                  b.AddThumb(s);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.set);
                      b.bar->SetValue(c.set);
                      EXPECT_DOUBLE_EQ(b.bar->GetValue(), c.value);
                      CanvasObject* canvas = b.bar->GetBarCanvas();
                      int32_t filled = 0;
                      for (int32_t x = 0; x < canvas->GetCanvasWidth(); ++x)
                          filled += canvas->GetPixelAlpha(x, 5) != 0;
                      EXPECT_EQ(filled, c.filled);
                      // The 6-pixel thumb's centre runs from 53 to 147: it never stands past the bar.
                      PictureObject* thumb = b.bar->GetThumbPicture();
                      EXPECT_DOUBLE_EQ(thumb->GetX(), 53 + static_cast<int>(94 * c.value));
                      EXPECT_GE(thumb->GetLeft(), 50);
                      EXPECT_LE(thumb->GetRight(), 150);
                  }
              }));
}

TEST(ProgressBarTest, PressesReportTheValueUnderTheMouse)
{
    struct Case {
        LONG x;
        double value;
    } cases[] = {{60, 7.0 / 94}, {100, 0.5}, {40, 0.0}, {160, 1.0}}; // the thumb's centre: 53 to 147
    EXPECT_EQ(0, RunEngineUi([&] {
                  WidgetScene s;
                  Bar b(s);
                  b.AddThumb(s);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.x);
                      b.owner->values.clear();
                      s.Frames(600); // no double click
                      s.Click(c.x, 70);
                      ASSERT_EQ(b.owner->values.size(), 1u);
                      EXPECT_DOUBLE_EQ(b.owner->values[0], c.value);
                      EXPECT_DOUBLE_EQ(b.bar->GetValue(), c.value);
                  }
                  b.bar->EnableSeek(FALSE);
                  b.owner->values.clear();
                  s.Frames(600);
                  s.Click(100, 70);
                  EXPECT_TRUE(b.owner->values.empty());
              }));
}

TEST(ProgressBarTest, AnEmptyBarReportsZeroNotNaN)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Bar b(s, 0);
                  b.AddThumb(s);
                  s.Click(100, 70); // on the background
                  ASSERT_EQ(b.owner->values.size(), 1u);
                  EXPECT_DOUBLE_EQ(b.owner->values[0], 0.0);
                  EXPECT_DOUBLE_EQ(b.bar->GetValue(), 0.0);
              }));
}

// A drag of the thumb or of the bar itself moves the value; the release ends the drag wherever
// it happens and reports the value once; meanwhile SetValue (the playback) leaves it alone.
TEST(ProgressBarTest, DragsOfTheThumbOrTheBarEndWithTheRelease)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Bar b(s);
                  b.AddThumb(s);
                  b.bar->SetValue(0.5); // thumb at x 100
                  s.Frames(30);
                  // Drag the thumb right past the bar's end and release away from it.
                  s.Move(100, 75);
                  s.Down(100, 75);
                  s.Move(120, 75, MK_LBUTTON);
                  EXPECT_EQ(b.bar->IsDragging(), 1u);
                  b.bar->SetValue(0.3); // ignored while dragging
                  s.Move(190, 75, MK_LBUTTON);
                  ASSERT_EQ(b.owner->drags.size(), 2u);
                  EXPECT_DOUBLE_EQ(b.owner->drags[0].position, 67); // thumb x - its first place
                  EXPECT_DOUBLE_EQ(b.owner->drags[0].range, 94);    // its whole travel
                  EXPECT_DOUBLE_EQ(b.owner->drags[1].position, 94);
                  EXPECT_TRUE(b.owner->values.empty()) << "reported at the release";
                  s.Up(190, 75);
                  EXPECT_EQ(b.bar->IsDragging(), 0u);
                  EXPECT_EQ(b.owner->values, std::vector<double>{1.0});
                  b.bar->SetValue(0.3);
                  EXPECT_DOUBLE_EQ(b.bar->GetValue(), 0.3);

                  // A drag along the bar: the press reports where it fell, the release where the
                  // drag ended; the thumb follows the pointer.
                  b.owner->values.clear();
                  b.owner->drags.clear();
                  s.Frames(600);
                  s.Move(60, 70);
                  s.Down(60, 70);
                  s.Move(80, 70, MK_LBUTTON);
                  s.Move(147, 70, MK_LBUTTON);
                  EXPECT_DOUBLE_EQ(b.bar->GetThumbPicture()->GetX(), 147);
                  s.Up(147, 70);
                  EXPECT_EQ(b.owner->values, (std::vector<double>{7.0 / 94, 1.0}));
                  EXPECT_EQ(b.owner->drags.size(), 2u);
                  EXPECT_EQ(b.bar->IsDragging(), 0u);

                  // A click on the thumb that moves nothing reports nothing more.
                  b.owner->values.clear();
                  s.Frames(600);
                  s.Click(147, 75);
                  EXPECT_TRUE(b.owner->values.empty());
              }));
}

TEST(ProgressBarTest, GlidesStepToTheTargetAndTheNewestGlideWins)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Bar b(s);
                  const ObjectEvent arrived{b.owner->GetId(), kArrived, 0, 0};
                  b.bar->AnimateTo(0.5, -0.1, 100, &arrived);
                  std::vector<double> values;
                  for (int i = 0; i < 12; ++i) {
                      s.Frames(50);
                      if (values.empty() || b.bar->GetValue() != values.back())
                          values.push_back(b.bar->GetValue());
                  }
                  EXPECT_GE(values.size(), 5u);
                  EXPECT_DOUBLE_EQ(b.bar->GetValue(), 0.5); // exactly the target
                  EXPECT_EQ(b.owner->others, std::vector<DWORD>{kArrived});
                  for (size_t i = 1; i < values.size(); ++i)
                      EXPECT_LE(values[i] - values[i - 1], 0.1 + 1e-12);

                  b.owner->others.clear();
                  const ObjectEvent first{b.owner->GetId(), kArrived + 1, 0, 0};
                  const ObjectEvent second{b.owner->GetId(), kArrived + 2, 0, 0};
                  b.bar->AnimateTo(1.0, 0.1, 100, &first);
                  s.Frames(150);
                  b.bar->AnimateTo(0.2, 0.05, 100, &second);
                  s.Frames(3000);
                  EXPECT_DOUBLE_EQ(b.bar->GetValue(), 0.2);
                  EXPECT_EQ(b.owner->others, std::vector<DWORD>{kArrived + 2});
              }));
}

} // namespace
