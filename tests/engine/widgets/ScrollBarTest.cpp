// The scroll bar on the headless engine window: thumb sizes and places, track presses, thumb
// drags with clamping, arrow buttons, resizing, and the degenerate sizes that divide by zero.

#include "engine/objects/ScrollBar.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Keeps a copy of every scroll position it is told (the pointer is valid only during the call).
class ScrollOwner : public UIObject {
public:
    DWORD OnEvent(const ObjectEvent& event) override
    {
        if (event.dwEventId == EVENT_SCROLL_CHANGED)
            positions.push_back(*ParamPtr<ScrollPosition>(event.param1));
        else
            others.push_back(event.dwEventId);
        return 1;
    }
    std::vector<ScrollPosition> positions;
    std::vector<DWORD> others;
};

// A vertical bar 20 x 120 centred at (100, 75): the track runs from y 15 to 135.
struct Bar {
    explicit Bar(WidgetScene& s, int32_t height = 120)
    {
        owner = s.Add(new ScrollOwner);
        bar = s.Add(new ScrollBar);
        bar->Create(owner->GetId(), 20, height, 1, 0);
        bar->MoveTo(100, 75);
        bar->Show();
        bar->Refresh();
    }
    CanvasObject* Thumb() const { return bar->GetThumb(); }
    ScrollOwner* owner;
    ScrollBar* bar;
};

TEST(ScrollBarTest, ThumbLengthAndPlace)
{
    struct Case {
        const char* name;
        double position, page, range;
        double length, top, bottom;
    } cases[] = {
        {"proportional", 0, 250, 1000, 30, 16, 46},
        {"minimum length", 0, 5, 1000, 15, 16, 31},
        {"start keeps one pixel", 0, 100, 1000, 15, 16, 31},
        {"end touches the bottom", 900, 100, 1000, 15, 120, 135},
        {"half way", 375, 250, 1000, 30, 60, 90},
        {"page equals range fills the track", 0, 1000, 1000, 120, 15, 135},
        {"page above range fills the track", 0, 2000, 1000, 120, 15, 135},
    };
    EXPECT_EQ(0, RunEngineUi([&] {
                  WidgetScene s;
                  Bar b(s);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.name);
                      b.bar->SetScroll(c.position, c.page, c.range, 5.0);
                      EXPECT_EQ(b.bar->GetThumbLength(), static_cast<int32_t>(c.length));
                      EXPECT_EQ(b.Thumb()->GetCanvasHeight(), static_cast<int32_t>(c.length));
                      EXPECT_DOUBLE_EQ(b.Thumb()->GetTop(), c.top);
                      EXPECT_DOUBLE_EQ(b.Thumb()->GetBottom(), c.bottom);
                      EXPECT_DOUBLE_EQ(b.Thumb()->GetX(), 100);
                  }
                  // Range 0 stores the values and changes nothing on screen.
                  const double top = b.Thumb()->GetTop();
                  b.bar->SetScroll(3, 4, 0, 1.0);
                  EXPECT_DOUBLE_EQ(b.bar->GetScrollPosition().position, 3);
                  EXPECT_DOUBLE_EQ(b.bar->GetScrollPosition().page, 4);
                  EXPECT_DOUBLE_EQ(b.Thumb()->GetTop(), top);
                  EXPECT_TRUE(b.owner->positions.empty()); // SetScroll tells nobody
              }));
}

TEST(ScrollBarTest, AnEmptyTrackNeverPlacesTheThumbAtNaN)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Bar b(s, 0);
                  b.bar->SetScroll(10, 100, 1000, -1.0);
                  EXPECT_EQ(b.bar->GetThumbLength(), 15);
                  EXPECT_TRUE(std::isfinite(b.Thumb()->GetY()));
                  b.bar->SetScroll(10, 1000, 1000, -1.0);
                  EXPECT_TRUE(std::isfinite(b.Thumb()->GetY()));
                  b.bar->SetScroll(0, std::nan(""), 1000, -1.0);
                  EXPECT_EQ(b.bar->GetThumbLength(), 15);
                  EXPECT_TRUE(std::isfinite(b.Thumb()->GetY()));
              }));
}

TEST(ScrollBarTest, TrackPressesJumpToTheProportionalPlace)
{
    struct Case {
        LONG y;
        double position;
    } cases[] = {
        {15 + 90, 750}, // three quarters
        {134, 900},     // near the end: range - page
        {40, 208},      // 25 / 120 of 1000
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.y);
                      WidgetScene s;
                      Bar b(s);
                      b.bar->SetScroll(0, 100, 1000, -1.0); // the thumb covers 16..31
                      s.Frames(20);
                      s.Click(100, c.y);
                      ASSERT_EQ(b.owner->positions.size(), 1u);
                      EXPECT_DOUBLE_EQ(b.owner->positions[0].position, c.position);
                      EXPECT_DOUBLE_EQ(b.owner->positions[0].page, 100);
                      EXPECT_DOUBLE_EQ(b.owner->positions[0].range, 1000);
                      EXPECT_DOUBLE_EQ(b.bar->GetScrollPosition().position, c.position);
                  }));
    }
}

TEST(ScrollBarTest, ThumbDragsAreClampedAndEachStepIsReported)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Bar b(s);
                  b.bar->SetScroll(0, 100, 1000, -1.0); // 105 pixels of travel for 900 units
                  s.Frames(20);
                  s.Drag(100, 20, 100, 125, 3); // three drag steps down to the end
                  ASSERT_EQ(b.owner->positions.size(), 3u);
                  EXPECT_LT(b.owner->positions[0].position, b.owner->positions[1].position);
                  EXPECT_DOUBLE_EQ(b.owner->positions[2].position, 900);
                  EXPECT_DOUBLE_EQ(b.Thumb()->GetBottom(), 135);

                  b.owner->positions.clear();
                  const LONG y = static_cast<LONG>(b.Thumb()->GetY());
                  s.Move(100, y);
                  s.Down(100, y);
                  s.Move(100, y - 200 > 0 ? y - 200 : 16, MK_LBUTTON); // up past the start, inside the window
                  s.Up(100, 16);
                  ASSERT_FALSE(b.owner->positions.empty());
                  EXPECT_DOUBLE_EQ(b.owner->positions.back().position, 0);
                  EXPECT_DOUBLE_EQ(b.Thumb()->GetTop(), 16);

                  // A drag step with the mouse beyond the track's bottom changes nothing.
                  b.owner->positions.clear();
                  s.Move(100, 20);
                  s.Down(100, 20);
                  s.Move(100, 145, MK_LBUTTON);
                  s.Up(100, 145);
                  EXPECT_TRUE(b.owner->positions.empty());
                  EXPECT_DOUBLE_EQ(b.bar->GetScrollPosition().position, 0);
              }));
}

TEST(ScrollBarTest, DraggingAThumbAsLongAsTheTrackReportsZero)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Bar b(s);
                  b.bar->SetScroll(0, 1000, 1000, -1.0);
                  s.Frames(20);
                  s.Drag(100, 70, 100, 90, 2);
                  ASSERT_FALSE(b.owner->positions.empty());
                  for (const ScrollPosition& p : b.owner->positions)
                      EXPECT_DOUBLE_EQ(p.position, 0); // never NaN
                  EXPECT_DOUBLE_EQ(b.Thumb()->GetTop(), 15);
              }));
}

// Nowhere to move: a page above the range (whose formula would give a negative position) or a
// track shorter than the minimum thumb. The thumb sits at the track's start, and drags and
// presses report 0.
TEST(ScrollBarTest, WithNowhereToMoveTheThumbStaysAtTheStartAndReportsZero)
{
    struct Case {
        const char* name;
        int32_t track;
        double page;
        LONG from, to;
    } cases[] = {
        {"page above the range", 120, 2000, 60, 90},
        {"a track shorter than the thumb", 10, 5, 74, 78},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.name);
                      WidgetScene s;
                      Bar b(s, c.track);
                      b.bar->SetScroll(3, c.page, 1000, -1.0);
                      EXPECT_DOUBLE_EQ(b.Thumb()->GetTop(), b.bar->GetTrack()->GetTop());
                      s.Frames(20);
                      s.Drag(100, c.from, 100, c.to, 2);
                      s.Click(100, c.to);
                      ASSERT_FALSE(b.owner->positions.empty());
                      for (const ScrollPosition& p : b.owner->positions)
                          EXPECT_DOUBLE_EQ(p.position, 0);
                      EXPECT_DOUBLE_EQ(b.Thumb()->GetTop(), b.bar->GetTrack()->GetTop());
                  }));
    }
}

TEST(ScrollBarTest, ArrowButtonsOnlyTellTheOwner)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Bar b(s, 100); // track 25..125
                  const ImageRef arrow = s.Image(20, 10, 4);
                  b.bar->CreateLeftButton(arrow); // wrong orientation: nothing
                  b.bar->CreateRightButton(arrow);
                  EXPECT_EQ(b.bar->GetFirstButton(), nullptr);
                  EXPECT_EQ(b.bar->GetSecondButton(), nullptr);
                  b.bar->SetScroll(0, 100, 1000, -1.0);
                  b.bar->CreateUpButton(arrow);
                  b.bar->CreateDownButton(arrow);
                  ASSERT_NE(b.bar->GetFirstButton(), nullptr);
                  ASSERT_NE(b.bar->GetSecondButton(), nullptr);
                  EXPECT_DOUBLE_EQ(b.bar->GetFirstButton()->GetY(), 20);   // just above the track
                  EXPECT_DOUBLE_EQ(b.bar->GetSecondButton()->GetY(), 130); // just below it
                  EXPECT_EQ(b.bar->GetLength(), 120);
                  b.bar->Show(); // parts made after the bar was shown follow its next Show
                  b.bar->Refresh();
                  s.Frames(20);
                  s.Click(100, 20);
                  s.Frames(600);
                  s.Click(100, 130);
                  EXPECT_EQ(b.owner->others, (std::vector<DWORD>{EVENT_SCROLL_UP, EVENT_SCROLL_DOWN}));
                  EXPECT_TRUE(b.owner->positions.empty());
                  EXPECT_DOUBLE_EQ(b.bar->GetScrollPosition().position, 0);

                  // The track takes the new size less the buttons; too small a size keeps the old one.
                  b.bar->Resize(20, 80);
                  EXPECT_DOUBLE_EQ(b.bar->GetTrack()->GetHeight(), 60);
                  EXPECT_EQ(b.bar->GetLength(), 80);
                  b.bar->Resize(20, 15);
                  EXPECT_DOUBLE_EQ(b.bar->GetTrack()->GetHeight(), 60);
              }));
}

} // namespace
