// Bitmap-font text: glyph strips, text widths in cell and glyph mode, anchors, gaps for
// missing glyphs, and the number text with its suffix and timed counting.

#include "engine/objects/BitmapText.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kCounted = 80001300;

// The characters take the frames of the strip in order, and whichever runs out first ends the
// loading: ten characters on twelve frames give 10 glyphs, ten characters on eight frames give 8.
TEST(BitmapTextTest, GlyphStripsTakeOneFramePerCharacter)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  s.Name(s.Image(10, 16, 12), "digits12");
                  s.Name(s.Image(10, 16, 8), "digits8");
                  auto* twelve = s.Add(new BitmapText);
                  twelve->Create(20, 16, 0);
                  twelve->LoadGlyphStrip("0123456789", "digits12");
                  EXPECT_EQ(twelve->GetGlyphCount(), 10u); // frames 10 and 11 stay unused
                  ASSERT_NE(twelve->FindGlyph('9'), nullptr);
                  EXPECT_EQ(twelve->FindGlyph('9')->frame, 9);
                  EXPECT_EQ(twelve->FindGlyph('9')->width, 5); // half a frame for a single-byte character

                  auto* eight = s.Add(new BitmapText);
                  eight->Create(20, 16, BITMAP_TEXT_METRICS);
                  // The literal is split because a hex escape swallows all hex digits that follow
                  // it: written in one piece, "\xD0" and "3456789" would be read as a single
                  // escape.
                  eight->LoadGlyphStrip("01\xD6\xD0"
                                        "3456789",
                                        "digits8");
                  EXPECT_EQ(eight->GetGlyphCount(), 8u); // up to "7": the double-byte character takes one frame
                  ASSERT_NE(eight->FindGlyph('7'), nullptr);
                  EXPECT_EQ(eight->FindGlyph('7')->frame, 7);
                  EXPECT_EQ(eight->FindGlyph('8'), nullptr);
                  // A double-byte character is looked up with its lead byte in the high half and
                  // its trail byte in the low half.
                  ASSERT_NE(eight->FindGlyph(0xD6D0), nullptr);
                  EXPECT_EQ(eight->FindGlyph(0xD6D0)->frame, 2);
                  EXPECT_EQ(eight->FindGlyph('1')->width, 10); // glyph metrics: the whole frame

                  auto* none = s.Add(new BitmapText);
                  none->Create(20, 16, 0);
                  // An image name that is not registered leaves the text object without glyphs,
                  // and the object stays usable.
                  none->LoadGlyphStrip("0123", "missing");
                  EXPECT_EQ(none->GetGlyphCount(), 0u);
              }));
}

// In cell mode a double-byte character takes the full cell of 20 and a single-byte one takes half,
// 10. With BITMAP_TEXT_METRICS a glyph counts with its own width, here the 10 of its frame, and a
// missing glyph falls back to the cell rule, so "1x" still has room for the x.
TEST(BitmapTextTest, TextWidths)
{
    struct Case {
        const char* name;
        DWORD style;
        // Goes between characters and not after the last one. In cell mode a single-byte character
        // is followed by half of it and a double-byte one by all of it, so with 2 the text "12" is
        // 10 + 1 + 10 = 21. With glyph metrics the full value follows a single-byte character too,
        // which makes the same text 22.
        int32_t spacing;
        std::string text;
        int32_t width;
    } cases[] = {
        {"cell: two half cells and one half spacing", 0, 2, "12", 21},
        {"glyph: 10 + 2 + 10", BITMAP_TEXT_METRICS, 2, "12", 22},
        {"cell: double-byte cell", 0, 2, "1\xD6\xD0", 10 + 1 + 20},
        {"cell: spacing after a double-byte character", 0, 2,
         "\xD6\xD0"
         "1",
         20 + 2 + 10},
        {"glyph: a missing glyph takes its cell", BITMAP_TEXT_METRICS, 2, "1x", 10 + 2 + 10},
        {"glyph: a missing double-byte glyph", BITMAP_TEXT_METRICS, 0, "1\xB0\xA1", 10 + 20},
        {"empty", 0, 2, "", 0},
        {"a lead byte at the end is dropped", 0, 0, "12\xB0", 20},
        {"one character has no spacing", 0, 4, "1", 10},
    };
    EXPECT_EQ(0, RunEngineUi([&] {
                  WidgetScene s;
                  s.Name(s.Image(10, 16, 10), "digits");
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.name);
                      auto* text = s.Add(new BitmapText);
                      text->Create(20, 16, c.style);
                      text->LoadGlyphStrip("0123456789", "digits");
                      text->SetSpacing(c.spacing);
                      // Measured before SetText, which shows that MeasureText works from its
                      // argument and not from the text being displayed. The canvas made by SetText
                      // must then come out at the same width.
                      EXPECT_EQ(text->MeasureText(c.text.c_str()), c.width);
                      text->SetText(c.text.c_str());
                      EXPECT_DOUBLE_EQ(text->GetCanvas()->GetWidth(), c.width);
                      // The height is that of the cell whatever the text is; the empty text gives
                      // a canvas 0 wide and still 16 high.
                      EXPECT_DOUBLE_EQ(text->GetCanvas()->GetHeight(), 16);
                  }
              }));
}

TEST(BitmapTextTest, MissingGlyphsLeaveAGapAndAnchorsHoldTheirEdge)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  s.Name(s.Image(10, 16, 10), "digits");
                  auto* text = s.Add(new BitmapText);
                  text->Create(20, 16, 0);
                  text->LoadGlyphStrip("0123456789", "digits");
                  // In cell mode each of these characters takes 10 pixels, found or not, so they
                  // stand at x 0..9, 10..19 and 20..29. The points probed below, 5, 15 and 25, lie
                  // in the middle of each.
                  text->SetText("1x1");
                  CanvasObject* canvas = text->GetCanvas();
                  EXPECT_EQ(canvas->GetCanvasWidth(), 30);
                  EXPECT_NE(canvas->GetPixelAlpha(5, 8), 0);  // "1"
                  EXPECT_EQ(canvas->GetPixelAlpha(15, 8), 0); // no glyph for "x": a gap
                  EXPECT_NE(canvas->GetPixelAlpha(25, 8), 0); // "1"

                  // Pairs a style with the getter of the edge that must stay put. The pointer to
                  // member lets one loop read the left edge, the right edge or the centre.
                  struct Anchor {
                      DWORD style;
                      double (GameObject::*edge)();
                  } anchors[] = {
                      {BITMAP_TEXT_LEFT, &GameObject::GetLeft},
                      {BITMAP_TEXT_RIGHT, &GameObject::GetRight},
                      {BITMAP_TEXT_LEFT | BITMAP_TEXT_RIGHT, &GameObject::GetLeft}, // left wins
                      {0, &GameObject::GetX},
                  };
                  for (const Anchor& a : anchors) {
                      SCOPED_TRACE(a.style);
                      auto* anchored = s.Add(new BitmapText);
                      anchored->Create(20, 16, a.style);
                      anchored->LoadGlyphStrip("0123456789", "digits");
                      // The position is set while there is no text yet, so the first SetText has
                      // to place its canvas by an anchor chosen earlier.
                      anchored->MoveTo(100, 50);
                      anchored->SetText("1");
                      EXPECT_DOUBLE_EQ((anchored->GetCanvas()->*a.edge)(), 100);
                      // The text grows from 10 to 50 pixels. Anchored left at 100 the canvas then
                      // spans 100 to 150, anchored right 50 to 100, and with style 0 it spreads to
                      // both sides, 75 to 125.
                      anchored->SetText("11111");
                      EXPECT_DOUBLE_EQ((anchored->GetCanvas()->*a.edge)(), 100);
                      EXPECT_DOUBLE_EQ(anchored->GetCanvas()->GetY(), 50);
                      anchored->MoveTo(120, 60); // the anchor moves; the canvas is placed again
                      EXPECT_DOUBLE_EQ((anchored->GetCanvas()->*a.edge)(), 120);
                      EXPECT_DOUBLE_EQ(anchored->GetCanvas()->GetY(), 60);
                  }
              }));
}

// Records every text the number shows.
class RecordingNumber : public NumberText {
public:
    // NumberText's own updates reach this override through the virtual call, so the list holds the
    // strings in the order they were shown. The call to the base must stay, because the tests also
    // check the width of the canvas it produces.
    void SetText(const char* text) override
    {
        texts.emplace_back(text);
        NumberText::SetText(text);
    }
    std::vector<std::string> texts;
};

TEST(NumberTextTest, ValueSuffixAndNegativeNumbers)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  s.Name(s.Image(10, 16, 10), "digits");
                  auto* number = s.Add(new RecordingNumber);
                  number->CreateDigits("digits", BITMAP_TEXT_LEFT);
                  number->SetValue(42);
                  EXPECT_EQ(number->GetCanvas()->GetWidth(), 20);
                  // SetSuffix just stores the suffix, and it appears with the next update of the
                  // text, here the one made by AddValue. ClearSuffix works differently: it updates
                  // the text at once, so "43" is shown without a further call.
                  number->SetSuffix("x");
                  EXPECT_EQ(number->texts.back(), "42"); // not redrawn
                  number->AddValue(1);
                  EXPECT_EQ(number->texts.back(), "43x");
                  EXPECT_EQ(number->GetCanvas()->GetWidth(), 30); // "x" has no glyph: a gap
                  number->ClearSuffix();
                  EXPECT_EQ(number->texts.back(), "43");
                  number->UpdateText();
                  EXPECT_EQ(number->texts.back(), "43");
                  number->SetValue(-5);
                  EXPECT_EQ(number->texts.back(), "-5");
                  EXPECT_EQ(number->GetValue(), -5);
              }));
}

TEST(NumberTextTest, CountToStepsAndEnds)
{
    // The value moves by step and the last move is cut to the target: 0 to 10 by 3 shows 3, 6, 9
    // and then 10, not 12. Counting down works the same way with a negative step. When start and
    // target are equal, the number is still shown once.
    struct Case {
        int32_t from, to, step;
        std::vector<std::string> shown;
    } cases[] = {
        {0, 10, 3, {"3", "6", "9", "10"}},
        {10, 0, -3, {"7", "4", "1", "0"}},
        {5, 5, 2, {"5"}},
        {0, 2, 0, {"1", "2"}}, // step 0 counts by 1
    };
    // Each case has an engine run and a scene of its own, so the recorded texts and events start
    // empty.
    for (const Case& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.to);
                      WidgetScene s;
                      s.Name(s.Image(10, 16, 10), "digits");
                      ProbeObject* owner = s.Owner();
                      auto* number = s.Add(new RecordingNumber);
                      number->CreateDigits("digits", 0);
                      number->SetValue(c.from);
                      // Drops what the setup recorded, so that the comparison sees the counting
                      // alone.
                      number->texts.clear();
                      const ObjectEvent end{owner->GetId(), kCounted, 0, 0};
                      // A nonzero result is expected for 5 to 5 as well, where there is nothing
                      // left to count, and the end event must still arrive exactly once.
                      EXPECT_NE(number->CountTo(c.to, c.step, 0, &end), 0u);
                      s.Frames(500);
                      EXPECT_EQ(number->texts, c.shown);
                      EXPECT_EQ(number->GetValue(), c.to);
                      EXPECT_EQ(WidgetScene::Count(owner, kCounted), 1u);
                  }));
    }
}

TEST(NumberTextTest, StopCountingLeavesTheValueWhereItStood)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  s.Name(s.Image(10, 16, 10), "digits");
                  auto* number = s.Add(new RecordingNumber);
                  number->CreateDigits("digits", 0);
                  // The target is far away so that the count is still running when it is stopped.
                  // A null end event is allowed and means that nobody is told.
                  number->CountTo(1000, 1, 50, nullptr);
                  s.Frames(300);
                  number->StopCounting();
                  // The value is read after a few more frames and not straight after StopCounting,
                  // so the test makes no claim about the moment of the call itself. From this
                  // reading on the value must not move.
                  s.Frames(20);
                  const int32_t stopped = number->GetValue();
                  EXPECT_GT(stopped, 0);
                  EXPECT_LT(stopped, 1000);
                  s.Frames(500);
                  EXPECT_EQ(number->GetValue(), stopped);
              }));
}

} // namespace
