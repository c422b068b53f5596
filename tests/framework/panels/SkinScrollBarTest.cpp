// The side panels' scroll bar with the default skin: thumb sizes and places, drags, track
// presses and arrows, including the sizes where the thumb has nowhere to go.

#include "framework/panels/SkinScrollBar.h"

#include <vector>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"
#include "tests/framework/panels/PanelScene.h"

namespace {

// Receives what a bar reports and keeps it for the checks. Changes of position go to positions,
// with the bar's direction at the same index in vertical; other events, such as the arrows', leave
// only their id in others.
class ScrollOwner : public UIObject {
public:
    DWORD OnEvent(const ObjectEvent& event) override
    {
        if (event.dwEventId == EVENT_SCROLL_CHANGED) {
            // The event carries a pointer to the position, so the value is copied here and not the
            // pointer.
            positions.push_back(*ParamPtr<ScrollPosition>(event.param1));
            vertical.push_back(event.param2 != 0);
        } else {
            others.push_back(event.dwEventId);
        }
        return 1;
    }
    std::vector<ScrollPosition> positions;
    std::vector<bool> vertical;
    std::vector<DWORD> others;
};

// A skinned vertical bar 16 wide centred at (100, 75): the track runs from y 25 to 25 + height.
struct VerticalBar {
    VerticalBar(PanelScene& s, int nHeight)
    {
        owner = s.Add(new ScrollOwner);
        bar = s.Add(new CSkinScrollBar);
        bar->Create(owner->GetId(), 16, nHeight, TRUE, 0);
        bar->SetBackImage(s.Frame("ScrollBar_VertBack"));
        bar->SetThumbImage(s.Frame("ScrollBar_VertBtn"));
        bar->SetThumbPattern(s.Frame("ScrollBar_VertPattern"));
        // MoveTo sets the centre, so half the height is added to keep the top at y 25 for every
        // track length. No arrows are set, so the track has the bar's full length.
        bar->MoveTo(100, 25 + nHeight / 2.0);
        bar->Show();
        bar->Refresh();
    }
    CanvasObject* Thumb() const { return bar->GetThumb(); }
    ScrollOwner* owner;
    CSkinScrollBar* bar;
};

// The length is track x page / range, at least 15 and at most the track: page 25 of 100 gives 25,
// page 5 of 1000 would give 0.5 and becomes 15. With 75 pixels of travel for 75 positions,
// position 36 puts the top at 25 + 36 = 61. At position 0 the top is 26, not 25, unless the thumb
// has no room to move.
TEST(SkinScrollBarTest, ThumbLengthAndPlace)
{
    const struct {
        const char* what;
        int track;
        double position, page, range;
        int length;
        double top;
    } cases[] = {
        {"proportional, one pixel off the start", 100, 0, 25, 100, 25, 26},
        {"the end touches the track's end", 100, 75, 25, 100, 25, 100},
        {"part way", 100, 36, 25, 100, 25, 61},
        {"the minimum length", 100, 0, 5, 1000, 15, 26},
        {"page equal to the range fills the track", 100, 0, 100, 100, 100, 25},
        {"page above the range fills the track", 100, 40, 300, 100, 100, 25},
        {"a track shorter than the thumb keeps it at the start", 10, 3, 5, 100, 15, 25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.what);
                      PanelScene s;
                      VerticalBar b(s, c.track);
                      b.bar->SetScrollInfo(c.position, c.page, c.range, 1.0);
                      EXPECT_EQ(b.bar->GetThumbLength(), c.length);
                      // The canvas has to be resized along with the computed length, otherwise the
                      // picture and the hit area would disagree with it.
                      EXPECT_EQ(b.Thumb()->GetCanvasHeight(), c.length);
                      EXPECT_DOUBLE_EQ(b.Thumb()->GetTop(), c.top);
                      EXPECT_DOUBLE_EQ(b.Thumb()->GetX(), 100);
                      EXPECT_DOUBLE_EQ(b.bar->GetPattern()->GetY(), b.Thumb()->GetY()) << "the grip rides on the thumb";
                      EXPECT_TRUE(b.owner->positions.empty()) << "SetScrollInfo tells nobody";
                  }));
    }
}

TEST(SkinScrollBarTest, RangeZeroStepsAndTruncatedPositions)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  VerticalBar b(s, 100);
                  b.bar->SetScrollInfo(0, 25, 100, 4.0);
                  const double top = b.Thumb()->GetTop();
                  // With range 0 only the position is taken over; the thumb and the step 9.0 are
                  // left out, so the bar looks as it did before.
                  b.bar->SetScrollInfo(3, 4, 0, 9.0);
                  EXPECT_DOUBLE_EQ(b.bar->GetScrollPosition().position, 3);
                  EXPECT_DOUBLE_EQ(b.Thumb()->GetTop(), top) << "range 0 changes nothing on screen";
                  EXPECT_DOUBLE_EQ(b.bar->GetScrollStep(), 4.0) << "nor the step";
                  // A negative step means "leave it", which is why 0.0 has to be accepted as a
                  // real value below.
                  b.bar->SetScrollInfo(2.9, 25, 100, -1.0);
                  EXPECT_DOUBLE_EQ(b.bar->GetScrollStep(), 4.0) << "-1 keeps the step";
                  b.bar->SetScrollInfo(2.9, 25, 100, 0.0);
                  EXPECT_DOUBLE_EQ(b.bar->GetScrollStep(), 0.0) << "0 is a step";
                  // The whole-number getters cut the fraction off: 2.9 becomes 2. The greatest
                  // position is range - page, here 100 - 25 = 75.
                  EXPECT_EQ(b.bar->GetPosition(), 2);
                  EXPECT_EQ(b.bar->GetMaxPosition(), 75);
                  // Here range - page is -75.9, and the maximum is held at 0 instead of going
                  // negative.
                  b.bar->SetScrollInfo(0, 175.9, 100, -1.0);
                  EXPECT_EQ(b.bar->GetMaxPosition(), 0) << "a page above the range cannot move";
              }));
}

TEST(SkinScrollBarTest, DragsAreClampedAndReported)
{
    // Drags start at y 38, inside the thumb at 26 to 51. Moving 50 pixels takes the top from 26 to
    // 76, and 76 - 25 is position 51, so the one-pixel offset counts. Moving 86 pixels would give
    // 87 and is held at 75. The track ends at 125, so a pointer at 140 reports nothing. In the
    // last two cases the travel is 0 and 10 - 15 = -5, and the result is still 0.
    const struct {
        const char* what;
        int track;
        double page, range;
        LONG from, to;
        std::vector<double> reported;
    } cases[] = {
        {"down by 50 pixels", 100, 25, 100, 38, 88, {51}},
        {"past the end inside the track clamps to range - page", 100, 25, 100, 38, 124, {75}},
        {"beyond the track's end is ignored", 100, 25, 100, 38, 140, {}},
        {"a thumb as long as the track stays at 0", 100, 100, 100, 60, 90, {0}},
        {"a track shorter than the thumb stays at 0", 10, 5, 100, 30, 33, {0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.what);
                      PanelScene s;
                      VerticalBar b(s, c.track);
                      b.bar->SetScrollInfo(0, c.page, c.range, -1.0);
                      s.Frames(20);
                      s.Drag(100, c.from, 100, c.to);
                      std::vector<double> reported;
                      for (const ScrollPosition& p : b.owner->positions)
                          reported.push_back(p.position);
                      // Compares the whole list, so a drag that reported twice would fail as well
                      // as one with a wrong position.
                      EXPECT_EQ(reported, c.reported);
                      for (bool v : b.owner->vertical) {
                          EXPECT_TRUE(v);
                      }
                      // back() must not be called on an empty list, which is what the ignored drag
                      // expects.
                      if (!c.reported.empty()) {
                          EXPECT_DOUBLE_EQ(b.bar->GetScrollPosition().position, c.reported.back());
                      }
                  }));
    }
}

TEST(SkinScrollBarTest, TrackPressesJumpAndArrowsOnlyTellTheOwner)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  VerticalBar b(s, 100);
                  b.bar->SetScrollInfo(0, 25, 100, -1.0); // the thumb covers 26 .. 51
                  s.Frames(20);
                  // A press on the track goes straight to its place: 60 - 25 = 35. The next one
                  // would give 95 and is held at 75.
                  s.Click(100, 60);
                  s.Click(100, 120); // past range - page: the maximum
                  // Stops here if a press was not reported, since the next lines index both
                  // entries.
                  ASSERT_EQ(b.owner->positions.size(), 2u);
                  EXPECT_DOUBLE_EQ(b.owner->positions[0].position, 35);
                  EXPECT_DOUBLE_EQ(b.owner->positions[1].position, 75);
                  EXPECT_DOUBLE_EQ(b.Thumb()->GetBottom(), 125);

                  // A horizontal bar 100 long with its arrows: the track takes what they leave.
                  auto* owner = s.Add(new ScrollOwner);
                  auto* bar = s.Add(new CSkinScrollBar);
                  // A bar's width comes before its height, so a horizontal one passes its length
                  // first, the other way round from VerticalBar.
                  bar->Create(owner->GetId(), 100, 16, FALSE, 0);
                  bar->SetUpButton(s.Frame("ScrollBar_VertUpBtn")); // the other orientation: nothing
                  EXPECT_EQ(bar->GetFirstArrow(), nullptr);
                  bar->SetLeftButton(s.Frame("ScrollBar_HorzLeftBtn"));
                  bar->SetRightButton(s.Frame("ScrollBar_HorzRightBtn"));
                  // Lays the bar out again now that both arrows exist: together they take 32 of
                  // the 100 pixels and leave 68 for the track.
                  bar->Resize(100, 16);
                  bar->MoveTo(100, 140);
                  bar->Show();
                  bar->SetScrollInfo(10, 30, 100, -1.0);
                  EXPECT_EQ(bar->GetLength(), 100);
                  EXPECT_DOUBLE_EQ(bar->GetTrack()->GetWidth(), 68);
                  EXPECT_DOUBLE_EQ(bar->GetFirstArrow()->GetRight(), bar->GetTrack()->GetLeft());
                  EXPECT_DOUBLE_EQ(bar->GetSecondArrow()->GetLeft(), bar->GetTrack()->GetRight());
                  // A length of 30 is less than the 32 pixels of the arrows, so the old layout
                  // stays as it was.
                  bar->Resize(30, 16); // no room for the track: ignored
                  EXPECT_DOUBLE_EQ(bar->GetTrack()->GetWidth(), 68);
                  s.Frames(20);
                  s.Click(static_cast<LONG>(bar->GetSecondArrow()->GetX()), 140);
                  s.Click(static_cast<LONG>(bar->GetFirstArrow()->GetX()), 140);
                  // The second arrow was clicked first, so right comes before left. The arrows do
                  // not move the bar themselves: the position is still 10 and no change is
                  // reported, and scrolling is left to the owner.
                  EXPECT_EQ(owner->others, (std::vector<DWORD>{EVENT_SCROLL_RIGHT, EVENT_SCROLL_LEFT}));
                  EXPECT_TRUE(owner->positions.empty());
                  EXPECT_DOUBLE_EQ(bar->GetScrollPosition().position, 10);
              }));
}

} // namespace
