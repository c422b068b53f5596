/*
 * Checks selecting text, hovering and clicking links, and copying and pasting in rich text boxes.
 * The mouse tests turn layout positions into screen points and call the box's mouse handlers
 * directly, in the order press, drag or release. Opened links are read back from a ShellOpener in
 * the test folder, and the clipboard test runs its body on a UI thread. The key probe and the list
 * of openable folders are set outside the box, so the tests that change them put them back at the
 * end.
 */
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "engine/richtext/HyperLink.h"
#include "engine/richtext/InlineObject.h"
#include "engine/richtext/KeyboardProbe.h"
#include "platform/display/Clipboard.h"
#include "platform/display/DisplayLoop.h"
#include "tests/engine/richtext/RichTextScene.h"
#include "tests/engine/richtext/ShellOpener.h"
#include "tests/support/UiThread.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Links are switched on too, so that one style serves both the selection and the link tests.
constexpr DWORD SELECTABLE = RICH_SELECTABLE | RICH_LINKS;

class SelectionTest : public RichTextScene {
protected:
    // The screen point of layout point (x, y) of the box (scrolled to the top).
    static POINT Screen(RichTextBox* box, int32_t x, int32_t y)
    {
        return POINT{static_cast<LONG>(box->GetTextCanvas()->GetLeft()) + x,
                     static_cast<LONG>(box->GetTextCanvas()->GetTop()) + y};
    }
    static void DoubleClick(RichTextBox* box, int32_t x, int32_t y)
    {
        // The double click follows a full press and release, so the box has already begun and
        // ended a drag when it arrives.
        const POINT p = Screen(box, x, y);
        box->OnMouseDown(p.x, p.y);
        box->OnMouseUp(p.x, p.y);
        box->OnDoubleClick(p.x, p.y);
    }
    // Runs body on a UI thread of a headless display loop (the clipboard needs one).
    static void WithDisplay(std::function<void()> body) { ASSERT_EQ(qrwtest::RunOnUiThread(std::move(body)), 0); }
    // Handed to SetControlKeyProbe so that the box takes the control key as held, whatever the
    // real keyboard says.
    static bool ControlDown() { return true; }
};

TEST_F(SelectionTest, SelectedTextReadsObjectsAsTheirDescription)
{
    RichTextBox* box = MakeBox(150, 100, SELECTABLE);
    box->AddText("ab<z=face>cd\nx");
    box->SelectAll();
    EXPECT_EQ(box->GetSelectionText(), "ab[图片]cd\nx");
    // A line arriving in a read-only box leaves the selection alone.
    box->SelectRange(box->GetHead(), box->GetHead()->next->next);
    box->AddText("\r\nmore");
    EXPECT_EQ(box->GetSelectionText(), "ab");
    box->ClearSelection();
    EXPECT_EQ(box->GetSelectionText(), "");
}

TEST_F(SelectionTest, DraggingSelectsBetweenThePressAndThePointer)
{
    RichTextBox* box = MakeBox(150, 100, SELECTABLE);
    box->AddText("abcdef\nghij");
    // With 7-pixel characters x = 1 falls on a and x = 15 on c. The selection runs from the
    // pressed element up to, but not including, the one under the pointer, hence ab.
    POINT p = Screen(box, 1, 5);
    box->OnMouseDown(p.x, p.y);
    p = Screen(box, 15, 5);
    box->OnDrag(p.x, p.y);
    EXPECT_EQ(box->GetSelectionText(), "ab");
    // Right of the line's end: up to the start of the next line.
    p = Screen(box, 120, 5);
    box->OnDrag(p.x, p.y);
    EXPECT_EQ(box->GetSelectionText(), "abcdef\n");
    // Backwards from the press.
    box->OnMouseUp(p.x, p.y);
    // Layout y = 20 lies in the second line, which spans 16 to 30, and x = 22 falls on j. Dragging
    // to b in the first line swaps the ends, so the text runs from b up to just before j.
    p = Screen(box, 22, 20);
    box->OnMouseDown(p.x, p.y);
    p = Screen(box, 8, 5);
    box->OnDrag(p.x, p.y);
    EXPECT_EQ(box->GetSelectionText(), "bcdef\nghi");
    // Back onto the press point: nothing is selected.
    p = Screen(box, 22, 20);
    box->OnDrag(p.x, p.y);
    EXPECT_FALSE(box->HasSelection());
}

TEST_F(SelectionTest, DoubleClickSelectsAWordOrOneChineseCharacter)
{
    struct Case {
        const char* text;
        int32_t x;
        const char* selected;
    };
    // Each x is picked by character cell: 10 falls on the e of hello, 45 on the w of world, and 20
    // on the second two-byte character. A line break ends a word just as a space does.
    const Case cases[] = {
        {"hello world", 10, "hello"},         {"hello world", 45, "world"},        {"one\ntwo", 3, "one"},
        {"\xD6\xD0\xCE\xC4", 20, "\xCE\xC4"}, {"\xD6\xD0\xCE\xC4", 2, "\xD6\xD0"},
    };
    for (const Case& c : cases) {
        RichTextBox* box = MakeBox(150, 100, SELECTABLE);
        box->AddText(c.text);
        DoubleClick(box, c.x, 5);
        EXPECT_EQ(box->GetSelectionText(), c.selected) << c.text << " at " << c.x;
        EXPECT_FALSE(box->IsDragging());
        root->DeleteObject(box, FALSE);
    }
}

TEST_F(SelectionTest, TrimmingNeverLeavesSelectionCaretOrHoverOnFreedElements)
{
    RichTextBox* box = MakeBox(150, 100, SELECTABLE);
    box->AddText("<url_text=http://a.cn,link,face>\r\n");
    box->AddText("second\r\n");
    const POINT over = Screen(box, 3, 5);
    box->OnMouseMove(over.x, over.y);
    ASSERT_NE(box->GetHoveredLinkId(), 0u);
    const DWORD link = box->GetHoveredLinkId();
    // Selection, caret and hovered link are all put on the first line, because SetMaxLines(1) then
    // frees exactly these elements in one go.
    box->SelectRange(box->GetHead(), box->GetHead()->next->next);
    box->SetCaret(box->GetHead()->next);
    box->SetMaxLines(1);
    EXPECT_EQ(Visible(box), "second\n");
    EXPECT_EQ(box->GetHoveredLinkId(), 0u);
    EXPECT_EQ(root->FindObject(link), nullptr);
    EXPECT_FALSE(box->HasSelection());
    // The caret is not cleared but moves to the first element that is left.
    EXPECT_EQ(box->GetCaretElement(), box->GetHead());
    // These calls use the hover, the selection and the drawing once more; a reference kept to a
    // freed element would show up here, without any expectation.
    box->OnMouseMove(over.x, over.y);
    box->CopySelection();
    box->Redraw(true);
}

TEST_F(SelectionTest, HoverMovesFromLinkToLinkLeavingTheFirstBeforeEnteringTheSecond)
{
    RichTextBox* box = MakeBox(150, 100, SELECTABLE);
    box->AddText("<url_text=http://a.cn,aa,face> <url_text=http://b.cn,bb,face>");
    POINT p = Screen(box, 2, 5);
    box->OnMouseMove(p.x, p.y);
    auto* first = dynamic_cast<HyperLink*>(root->FindObject(box->GetHoveredLinkId()));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetHoverPicture()->IsShown());
    // The first link covers 0 to 14, the space ends at 21 and the second link covers 21 to 35, so
    // x = 30 is inside the second.
    p = Screen(box, 30, 5);
    box->OnMouseMove(p.x, p.y);
    auto* second = dynamic_cast<HyperLink*>(root->FindObject(box->GetHoveredLinkId()));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->GetHoverPicture()->IsShown());
    EXPECT_TRUE(second->GetHoverPicture()->IsShown());
    // This point is beyond all text, so the hovered id has to fall back to 0, which means no link.
    p = Screen(box, 140, 80);
    box->OnMouseMove(p.x, p.y);
    EXPECT_EQ(box->GetHoveredLinkId(), 0u);
    EXPECT_FALSE(second->GetHoverPicture()->IsShown());
}

TEST_F(SelectionTest, ClickedLinksAndButtonsAreOpenedThroughTheShell)
{
    ShellOpener opener(folder.Path());
    std::filesystem::create_directories(folder.Path() + "/shots");
    ShellSetOpenableFolders({folder.Path()}); // as the program does at start-up for its folders
    RichTextBox* box = MakeBox(150, 100, SELECTABLE);
    const std::string markup = "<url=http://a.cn/p>\n<url=javascript:x()>\n<url_text=" + folder.Path() +
                               "/shots,shots>\n<url_text=/etc,etc>\n<url_btn=https://b.cn,face>";
    box->AddText(markup.c_str());
    // No line is wide enough to wrap, so line n starts 16 x n down and an offset of 5 hits its
    // characters. The button on the fifth line is not clicked by position but gets its event
    // below.
    for (int32_t line = 0; line < 4; ++line) {
        const POINT p = Screen(box, 2, 5 + 16 * line);
        box->OnMouseDown(p.x, p.y);
        box->OnMouseUp(p.x, p.y);
    }
    auto* button = dynamic_cast<InlineObject*>(root->FindObject(box->GetLastElement()->dwObjectId));
    ASSERT_NE(button, nullptr);
    button->OnEvent(ObjectEvent{button->GetId(), EVENT_LCLICK, 0, 0});
    Step();
    Step();
    const std::string out = opener.Output();
    // Made canonical because the temporary folder's path may run through symbolic links, and the
    // opener is expected to receive the resolved path.
    const std::string shots = std::filesystem::canonical(folder.Path() + "/shots").string();
    EXPECT_NE(out.find("arg=http://a.cn/p\n"), std::string::npos) << out;
    EXPECT_NE(out.find("arg=" + shots + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("arg=https://b.cn\n"), std::string::npos) << out;
    // Web addresses and the folder under the allowed path reach the opener; the script address and
    // the folder outside the list do not. All are checked against one output, read after the last
    // click.
    EXPECT_EQ(out.find("javascript"), std::string::npos) << out;
    EXPECT_EQ(out.find("arg=/etc"), std::string::npos) << out;
    // An empty list again, so that the folder of this test does not stay allowed for later ones.
    ShellSetOpenableFolders({});
}

TEST_F(SelectionTest, CopyAndPasteGoThroughTheClipboard)
{
    RichTextBox* box = MakeBox(150, 100, SELECTABLE);
    RichTextBox* masked = MakeBox(150, 100, SELECTABLE | RICH_MASKED);
    RichTextBox* target = MakeBox(150, 100, SELECTABLE);
    box->AddText("ab<z=face>cd\n<c=255>x");
    masked->AddText("secret");
    SetControlKeyProbe(&SelectionTest::ControlDown);
    WithDisplay([&] {
        // The highlighted text is copied, whatever the drag points say.
        box->SelectAll();
        // 0x43 is the C key, which together with the probe makes this a Ctrl+C.
        box->OnKey(0x43, 0);
        masked->SelectAll();
        // Copying from a masked box must leave the clipboard alone, so the text of the first box
        // is still expected below.
        masked->CopySelection();
        ASSERT_TRUE(OpenClipboard(HWND{}));
        const char* text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
        ASSERT_NE(text, nullptr);
        // The clipboard text uses \r\n for line breaks, carries no colour tag and holds the
        // picture's description in its place.
        EXPECT_STREQ(text, "ab[图片]cd\r\nx");
        CloseClipboard();
        target->PasteFromClipboard();
        // Pasted text is read as markup.
        ASSERT_TRUE(OpenClipboard(HWND{}));
        EmptyClipboard();
        // 16 zeroed bytes leave room for the 8 characters and their terminator.
        HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 16);
        std::strcpy(static_cast<char*>(GlobalLock(block)), "<c=255>y");
        GlobalUnlock(block);
        // From here on the clipboard owns the block, so the test must not free it.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
        target->PasteFromClipboard();
    });
    // A failed ASSERT inside the lambda leaves just the lambda, so the probe is taken back in that
    // case too.
    SetControlKeyProbe(nullptr);
    // The copied description comes back as plain characters, not as a picture, and the second
    // paste goes on after the first with a y in the tag's colour.
    EXPECT_EQ(Visible(target), "ab[图片]cd\nxy");
    EXPECT_EQ(target->GetLastElement()->color, 0xFFu);
}

} // namespace
