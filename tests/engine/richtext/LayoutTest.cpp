/*
 * Checks where a rich text box puts its elements, how it scrolls and when it repaints. The tests
 * build a box through the scene fixture, feed it text or markup with AddText, then read positions
 * from the element list and offsets or sizes from the box. The expected numbers rest on the
 * fixture's 14-pixel font: a one-byte character is 7 wide, a two-byte one 14, and text lines start
 * 16 apart at the default spacing. Embedded objects and the scroll bar's visibility are read after
 * a Redraw or a few scene steps.
 */
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/ScrollBar.h"
#include "tests/engine/richtext/RichTextScene.h"

#include <string>
#include <vector>

namespace {

class LayoutTest : public RichTextScene {
protected:
    // The n-th element (0 = head).
    static const RichElement* At(RichTextBox* box, int n)
    {
        const RichElement* e = box->GetHead();
        // Yields null when the list has n or fewer elements. The tests dereference the result
        // unchecked, so an index must exist in the text just added.
        while (e && n-- > 0)
            e = e->next;
        return e;
    }
    static void AddLines(RichTextBox* box, int count)
    {
        // The \r\n pair becomes one line-break element, so each added line is two elements long.
        for (int i = 0; i < count; ++i)
            box->AddText("x\r\n");
    }
};

TEST_F(LayoutTest, LinesFollowTheSpacingRule)
{
    struct Case {
        int32_t spacing; // 0: the default 0.2
        int32_t secondTop;
    };
    // The second line starts one font height plus the spacing down: 14 + 5 = 19, while -3 counts
    // by its size and gives 14 + 3 = 17. The default takes 0.2 of the font height, 2.8, cut to 2,
    // hence 16.
    const Case cases[] = {{0, 16}, {2, 16}, {5, 19}, {-3, 17}};
    for (const Case& c : cases) {
        RichTextBox* box = MakeBox(150, 100, 0);
        if (c.spacing)
            box->SetLineSpacing(c.spacing);
        // The elements are a, b, the break, c and d, so index 3 is the first character of the
        // second line.
        box->AddText("ab\ncd");
        EXPECT_EQ(At(box, 1)->x, 7);
        EXPECT_EQ(At(box, 0)->lineTop, 0);
        EXPECT_EQ(At(box, 3)->lineTop, c.secondTop) << c.spacing;
        EXPECT_EQ(At(box, 3)->x, 0);
        root->DeleteObject(box, FALSE);
    }
}

TEST_F(LayoutTest, LongLinesWrapAtTheViewWidth)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->AddText(std::string(22, 'x').c_str()); // 21 of 7 pixels fit in 150
    // Element 20 spans 140 to 147. Element 21 would end at 154, past the 150 of the view, so it
    // starts the next line.
    EXPECT_EQ(At(box, 20)->lineTop, 0);
    EXPECT_EQ(At(box, 20)->x, 140);
    EXPECT_EQ(At(box, 21)->lineTop, 16);
    EXPECT_EQ(At(box, 21)->x, 0);
    // Wrapping adds no line to this count, which matters for the line limit: a long wrapped
    // paragraph counts as one.
    EXPECT_EQ(box->GetLineCount(), 1);
}

// Lines end where the line-break rule lets them (a number whole with its unit and brackets,
// no line begun with a comma), also when the box lays its text out again at a new size.
TEST_F(LayoutTest, LinesEndWhereTheBreakRuleLetsThem)
{
    struct Case {
        const char* what;
        const char* text; // 14 pixels per two-byte character, 7 per one-byte, 150 to a line
        std::vector<std::string> lines;
    };
    // In the first case the text before the bracket takes 56, the bracket 14 and the digits 70, so
    // the unit would end at 154; the whole group of 112 moves down together. In the second the
    // comma would end at 154 and may not begin a line, so the character before it goes along. In
    // the last, number and unit need 154, more than a whole line, so the number gets a line and
    // the unit the next.
    const Case cases[] = {
        {"a number with its unit and brackets", "我要存入【2147483647两】银子", {"我要存入", "【2147483647两】银子"}},
        {"no line begins with a comma", "你好吗你好吗你好吗你，好", {"你好吗你好吗你好吗", "你，好"}},
        {"a number no line can hold still breaks", "1234567890123456789012", {"123456789012345678901", "2"}},
        {"a number that fills a line leaves its unit the next",
         "a12345678901234567890两",
         {"a", "12345678901234567890", "两"}},
    };
    auto linesOf = [](RichTextBox* box) {
        std::vector<std::string> lines;
        int32_t lineTop = -1;
        for (const RichElement* e = box->GetHead(); e; e = e->next) {
            // A change of lineTop starts a new line; the check for an empty list makes the first
            // element open one whatever its top.
            if (lines.empty() || e->lineTop != lineTop)
                lines.emplace_back();
            lineTop = e->lineTop;
            lines.back() += e->text;
        }
        return lines;
    };
    for (const Case& c : cases) {
        RichTextBox* box = MakeBox(150, 100, 0);
        box->AddText(c.text);
        EXPECT_EQ(linesOf(box), c.lines) << c.what;
        // At 300 each of these texts fits on one line (the widest takes 196), so going back to 150
        // has to find the breaks afresh.
        box->Resize(300, 100);
        box->Resize(150, 100);
        EXPECT_EQ(linesOf(box), c.lines) << c.what << ", laid out again";
        root->DeleteObject(box, FALSE);
    }
}

TEST_F(LayoutTest, ATallerElementMovesTheContinuedLineDown)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->AddText("ab");
    box->AddText("<z=face,0,30,30>");
    // The line grows from 14 to 30 pixels after its text was placed, so the characters already
    // there must move to 30 - 14 = 16 to keep a common bottom edge with the picture.
    EXPECT_EQ(At(box, 0)->y, 16);
    EXPECT_EQ(At(box, 1)->y, 16);
    EXPECT_EQ(At(box, 2)->y, 0);
    EXPECT_EQ(At(box, 2)->x, 14);
    EXPECT_EQ(At(box, 0)->Bottom(), At(box, 2)->Bottom());
}

TEST_F(LayoutTest, ALineBreakAtTheEndLeavesTheCursorOnTheNextLine)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->AddText("ab\n");
    // The cursor already stands on a line that has no element yet, and the next character lands
    // exactly there.
    EXPECT_EQ(box->GetLayoutCursor().x, 0);
    EXPECT_EQ(box->GetLayoutCursor().y, 16);
    box->AddText("c");
    EXPECT_EQ(At(box, 3)->lineTop, 16);
    EXPECT_EQ(At(box, 3)->x, 0);
}

TEST_F(LayoutTest, AnElementWiderThanTheViewTakesALineOfItsOwn)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->AddText("a");
    GameObject* wide = root->CreateObject();
    wide->SetSize(200, 20);
    box->AddObject(wide);
    box->AddText("b");
    // The object is moved off the line begun by a, although it does not fit on an empty line
    // either. It starts at 16 and is 20 high, so b follows at 36.
    EXPECT_EQ(At(box, 1)->lineTop, 16);
    EXPECT_EQ(At(box, 1)->x, 0);
    EXPECT_EQ(At(box, 2)->lineTop, 36);
}

TEST_F(LayoutTest, SingleLineTextSitsOnePixelAboveTheBottom)
{
    RichEditBox* edit = MakeEdit(100, 16, RICH_SINGLE_LINE);
    edit->AddText("abc");
    // 16 - 14 - 1 = 1: the single line is measured from the bottom of the box, not from its top.
    EXPECT_EQ(At(edit, 0)->y, 1);
    EXPECT_EQ(At(edit, 0)->Bottom(), 15);
    // Typing beyond the right edge keeps the end 2 pixels inside.
    edit->AddText(std::string(30, 'x').c_str());
    EXPECT_EQ(edit->GetContentWidth() - edit->GetScrollX(), edit->GetViewWidth() - 2);
}

TEST_F(LayoutTest, OldLinesAreDroppedBeyondTheLimit)
{
    RichTextBox* box = MakeBox(150, 100, RICH_KEEP_IN_VIEW);
    // One line more than the limit: the first x and its break go, leaving 1000 lines of two
    // elements. The empty line after the last break is not counted.
    AddLines(box, 1001);
    EXPECT_EQ(box->GetLineCount(), 1000);
    EXPECT_EQ(Count(box), 2000);
    EXPECT_EQ(box->GetElementCount(), 2000);
    EXPECT_EQ(box->GetContentTop(), 14);
    // The remaining lines keep their old positions instead of moving up to 0, so scroll limits
    // have to be reckoned from the content top.
    EXPECT_EQ(box->GetHead()->lineTop, 16);
    box->ScrollToEnd();
    const RichElement* last = box->GetLastElement();
    EXPECT_GE(box->GetScrollY() + box->GetViewHeight(), last->Bottom());
    EXPECT_LT(box->GetScrollY(), last->lineTop);
}

TEST_F(LayoutTest, MaxLinesOfZeroKeepsOneLineAndEnds)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->AddText("a\nb\nc");
    // A limit of 0 acts as 1, so dropping lines stops at the last one. Later text joins that line
    // first: c becomes cd, which then goes when e starts a new line.
    box->SetMaxLines(0);
    EXPECT_EQ(Visible(box), "c");
    box->AddText("d\ne");
    EXPECT_EQ(Visible(box), "e");
}

TEST_F(LayoutTest, ScrollingAnEmptyOrHiddenBoxIsSafe)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->ScrollUp();
    box->ScrollDown();
    box->ScrollTo(50);
    box->ScrollToEnd();
    EXPECT_EQ(box->GetScrollY(), 0);
    AddLines(box, 20);
    box->ScrollToEnd();
    ASSERT_GT(box->GetScrollY(), 0);
    // With all elements hidden there is no visible line for a scroll step to measure. The calls
    // after this have no expectation of their own; the test passes by getting through them.
    for (int i = 0; i < box->GetElementCount(); ++i)
        box->HideAt(i);
    box->ScrollUp();
    box->ScrollDown();
    box->Redraw(true);
}

TEST_F(LayoutTest, WheelMovesThreeLinesAndNeverPastTheEnd)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    AddLines(box, 20);
    box->ScrollDown();
    // 3 x 14 = 42: a step is three font heights, not three line distances of 16.
    EXPECT_EQ(box->GetScrollY(), 42);
    // Twenty steps of 42 are 840 pixels, far more than the 20 lines take, so the offset has to
    // stop at the end.
    for (int i = 0; i < 20; ++i)
        box->ScrollDown();
    EXPECT_EQ(box->GetScrollY(), box->GetContentTop() + box->GetContentHeight() - box->GetViewHeight());
    box->ScrollUp();
    EXPECT_LT(box->GetScrollY(), box->GetContentTop() + box->GetContentHeight() - box->GetViewHeight());
    for (int i = 0; i < 20; ++i)
        box->ScrollUp();
    EXPECT_EQ(box->GetScrollY(), 0);
}

TEST_F(LayoutTest, HorizontalArrowEventsScrollSideways)
{
    RichTextBox* box = MakeBox(100, 16, RICH_SINGLE_LINE | RICH_SCROLLBARS);
    box->AddText(std::string(60, 'x').c_str());
    ASSERT_GT(box->GetContentWidth(), box->GetViewWidth());
    // A sideways step is one view width. The 60 characters take 420 pixels, so the first step is
    // not cut short by the end of the text.
    box->OnEvent(ObjectEvent{box->GetId(), EVENT_SCROLL_RIGHT, 0, 0});
    EXPECT_EQ(box->GetScrollX(), box->GetViewWidth());
    box->OnEvent(ObjectEvent{box->GetId(), EVENT_SCROLL_LEFT, 0, 0});
    EXPECT_EQ(box->GetScrollX(), 0);
    RichTextBox* multi = MakeBox(100, 50, 0);
    AddLines(multi, 10);
    // A box without the single-line style ignores the sideways event and must not turn it into a
    // vertical scroll.
    multi->OnEvent(ObjectEvent{multi->GetId(), EVENT_SCROLL_RIGHT, 0, 0});
    EXPECT_EQ(multi->GetScrollX(), 0);
    EXPECT_EQ(multi->GetScrollY(), 0);
}

TEST_F(LayoutTest, TheVerticalBarShowsOnlyWhileTheContentOverflows)
{
    // These properties are set before the box is created, since the bar is already expected right
    // after MakeBox.
    for (int32_t id = 22; id <= 26; ++id)
        root->SetStringProperty(id, "face");
    RichTextBox* box = MakeBox(150, 100, RICH_SCROLLBARS | RICH_KEEP_IN_VIEW);
    ASSERT_NE(box->GetVerticalBar(), nullptr);
    EXPECT_FALSE(box->GetVerticalBar()->IsShown());
    AddLines(box, 30);
    box->Redraw(false);
    EXPECT_TRUE(box->GetVerticalBar()->IsShown());
    // The shown bar takes its 10 pixels, the width of the face picture, from the 150 of the view,
    // and gives them back once hidden.
    EXPECT_EQ(box->GetViewWidth(), 140);
    box->Clear();
    box->Redraw(false);
    EXPECT_FALSE(box->GetVerticalBar()->IsShown());
    EXPECT_EQ(box->GetViewWidth(), 150);
}

TEST_F(LayoutTest, ALaidOutBoxKeepsItsScrollBarAndPicturesAtTheirOwnSizes)
{
    for (int32_t id = 22; id <= 26; ++id)
        root->SetStringProperty(id, "face");
    RichTextBox* box = MakeBox(150, 100, RICH_SCROLLBARS | RICH_KEEP_IN_VIEW);
    ScrollBar* bar = box->GetVerticalBar();
    ASSERT_NE(bar, nullptr);
    const double barWidth = bar->GetWidth();
    ASSERT_GT(barWidth, 0);
    box->AddText("ab<z=face>");
    box->Redraw(false);
    ASSERT_EQ(box->GetShownObjects().size(), 1u);
    GameObject* face = root->FindObject(box->GetShownObjects()[0]);
    ASSERT_NE(face, nullptr);
    const double faceWidth = face->GetWidth();
    const double faceHeight = face->GetHeight();
    // Laid out again as the chat box does it: the back first, then the view; then the
    // lines overflow and the bar shows, which lays the view out once more.
    box->SetBackSize(240, 250);
    box->Resize(240, 250);
    AddLines(box, 40);
    box->Redraw(false);
    ASSERT_TRUE(bar->IsShown());
    ASSERT_NE(box->GetBackCanvas(), nullptr);
    EXPECT_EQ(box->GetBackCanvas()->GetWidth(), 240);
    EXPECT_EQ(bar->GetWidth(), barWidth);
    EXPECT_EQ(box->GetViewWidth(), 240 - static_cast<int32_t>(barWidth));
    // Either part may be null, in which case there is nothing to measure.
    for (GameObject* part :
         {static_cast<GameObject*>(bar->GetFirstButton()), static_cast<GameObject*>(bar->GetThumb())})
        if (part) {
            EXPECT_LE(part->GetWidth(), barWidth);
        }
    EXPECT_EQ(face->GetWidth(), faceWidth);
    EXPECT_EQ(face->GetHeight(), faceHeight);
}

TEST_F(LayoutTest, RepaintsMergeIntoOneDelayedRedraw)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->AddText("\xD6\xD0 text");
    EXPECT_TRUE(box->IsRepaintPending());
    box->AddText("more");
    // Both AddText calls are served by the one pending redraw, which must have run within these
    // three steps.
    for (int i = 0; i < 3; ++i)
        Step(11);
    EXPECT_FALSE(box->IsRepaintPending());
    CanvasObject* text = box->GetTextCanvas();
    // Counts the pixels that are not fully transparent. Any number above zero will do, because the
    // glyph shapes depend on the font.
    int inked = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 60; ++x)
            inked += text->GetPixelAlpha(x, y) != 0;
    EXPECT_GT(inked, 0);
}

TEST_F(LayoutTest, EmbeddedObjectsArePlacedOnTheTextCanvas)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->AddText("ab<z=face>");
    box->Redraw(false);
    ASSERT_EQ(box->GetShownObjects().size(), 1u);
    GameObject* face = root->FindObject(box->GetShownObjects()[0]);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->IsShown());
    EXPECT_DOUBLE_EQ(face->GetLeft(), box->GetTextCanvas()->GetLeft() + 14);
    // The id is kept because Clear destroys the object, after which the face pointer must not be
    // used.
    const DWORD id = face->GetId();
    box->Clear();
    EXPECT_EQ(root->FindObject(id), nullptr);
    // This counts font faces, not the picture that happens to be named face; Clear leaves that
    // table in place.
    EXPECT_EQ(box->GetFaceCount(), 2);
}

} // namespace
