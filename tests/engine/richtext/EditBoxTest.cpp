#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/richtext/KeyboardProbe.h"
#include "platform/display/Clipboard.h"
#include "tests/engine/richtext/RichTextScene.h"
#include "tests/support/UiThread.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD SUBMIT_EVENT = 80000100;

class EditBoxTest : public RichTextScene {
protected:
    void SetUp() override
    {
        RichTextScene::SetUp();
        receiver = new RecordingObject(&log);
        receiver->m_onEvent = [this](const ObjectEvent& event) {
            if (event.dwEventId != SUBMIT_EVENT)
                return;
            char* text = ParamPtr<char>(event.param1);
            submitted.emplace_back(text);
            delete[] text; // the receiver owns the submitted text
        };
        root->AddToScene(receiver);
    }

    static void Type(RichEditBox* box, const std::string& text)
    {
        for (size_t i = 0; i < text.size(); ++i) {
            InputState state{};
            const auto lead = static_cast<BYTE>(text[i]);
            state.dwChar = lead;
            if (lead > 0x80 && i + 1 < text.size())
                state.dwChar |= DWORD{static_cast<BYTE>(text[++i])} << 8;
            box->OnChar(&state);
        }
    }
    static void Key(RichEditBox* box, DWORD key)
    {
        InputState state{};
        state.dwKeyDown = key;
        box->OnKeyDown(&state);
    }
    static std::string Plain(RichEditBox* box)
    {
        char* text = box->GetPlainText();
        std::string copy = text;
        delete[] text;
        return copy;
    }
    RichEditBox* Line()
    {
        RichEditBox* box = MakeEdit(150, 16, RICH_SINGLE_LINE | RICH_HISTORY);
        box->SetSubmitTarget(receiver->GetId(), SUBMIT_EVENT, FALSE);
        box->TakeFocus();
        return box;
    }

    std::vector<EventRecord> log;
    RecordingObject* receiver = nullptr;
    std::vector<std::string> submitted;
};

TEST_F(EditBoxTest, TypedMarkupStaysTextAndPastedMarkupIsRead)
{
    RichEditBox* box = Line();
    Type(box, "<c=255>x");
    EXPECT_EQ(Visible(box), "<c=255>x");
    Key(box, 13);
    box->Clear();
    box->AddText("<c=255>x");
    EXPECT_EQ(Visible(box), "x");
    EXPECT_EQ(box->GetLastElement()->color, 0xFFu);
    Key(box, 13);
    EXPECT_EQ(submitted, (std::vector<std::string>{"<c=255>x", "x"}));
    // The text stays in the box after Enter.
    EXPECT_EQ(Visible(box), "x");
}

TEST_F(EditBoxTest, EnterWithoutATargetAddsALineBreak)
{
    RichEditBox* box = MakeEdit(150, 60, 0);
    box->SetFontSize(kFont);
    box->TakeFocus();
    Type(box, "ab");
    Key(box, 13);
    EXPECT_EQ(Visible(box), "ab\n");
    EXPECT_TRUE(submitted.empty());
    // The caret stands at the start of the empty line below.
    const CanvasObject* caret = box->GetCaretCanvas();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(const_cast<CanvasObject*>(caret)->IsShown());
    EXPECT_EQ(static_cast<int32_t>(const_cast<CanvasObject*>(caret)->GetLeft()),
              static_cast<int32_t>(box->GetTextCanvas()->GetLeft()) + 1);
    EXPECT_GE(const_cast<CanvasObject*>(caret)->GetTop(), box->GetTextCanvas()->GetTop() + 14);
}

TEST_F(EditBoxTest, HistoryRecallsSentLinesAndSelectsThem)
{
    RichEditBox* box = Line();
    for (const char* line : {"a", "b", "c"}) {
        box->Clear();
        Type(box, line);
        Key(box, 13);
    }
    EXPECT_EQ(box->GetHistoryIndex(), 2);
    const char* expected[] = {"b", "a", "c"};
    for (const char* line : expected) {
        Key(box, 38);
        EXPECT_EQ(Visible(box), line);
        EXPECT_TRUE(box->HasSelection());
    }
    Key(box, 40);
    EXPECT_EQ(Visible(box), "a");
    // Typing replaces the recalled line.
    Type(box, "z");
    EXPECT_EQ(Visible(box), "z");
}

TEST_F(EditBoxTest, LengthLimitRefusesAndCuts)
{
    RichEditBox* box = Line();
    box->SetMaxLength(10);
    Type(box, "12345678901");
    EXPECT_EQ(Plain(box), "1234567890");
    box->Clear();
    box->AddText("abcdefghijklmnopqrst");
    EXPECT_EQ(Plain(box), "abcdefghij");
    // A full box whose text is selected takes what is typed over it.
    box->SelectAll();
    Type(box, "z");
    EXPECT_EQ(Plain(box), "z");
    box->SetMaxLength(-1);
    box->Clear();
    GameObject* picture = root->CreateObject();
    picture->SetSize(5, 5);
    box->AddObject(picture);
    EXPECT_EQ(box->GetTextLength(), 6);
    EXPECT_EQ(Plain(box), "[控件]");
}

TEST_F(EditBoxTest, MaskedBoxesKeepTheRealText)
{
    RichEditBox* box = Line();
    box->SetPassword(TRUE);
    Type(box, "pw\xD6\xD0");
    EXPECT_EQ(Plain(box), "pw\xD6\xD0");
    EXPECT_EQ(box->GetStyle() & RICH_MASKED, RICH_MASKED);
    box->Redraw(false);
}

TEST_F(EditBoxTest, EditingAtTheCaret)
{
    RichEditBox* box = Line();
    Type(box, "ace");
    Key(box, 37);
    Key(box, 37);
    Type(box, "b");
    EXPECT_EQ(Visible(box), "abce");
    EXPECT_EQ(box->GetCaretElement()->text[0], 'c');
    EXPECT_EQ(box->GetCaretElement()->x, 14);
    Key(box, 39);
    Type(box, "d");
    EXPECT_EQ(Visible(box), "abcde");
    Key(box, 46); // Delete before "e"
    EXPECT_EQ(Visible(box), "abcd");
    Key(box, 46); // at the end: nothing
    EXPECT_EQ(Visible(box), "abcd");
    for (int i = 0; i < 6; ++i)
        Key(box, 37);
    EXPECT_EQ(box->GetCaretElement(), box->GetHead());
    Key(box, 8); // at the start: nothing
    EXPECT_EQ(Visible(box), "abcd");
    Key(box, 46);
    Key(box, 46);
    Key(box, 46);
    Key(box, 46);
    EXPECT_EQ(Visible(box), "");
    EXPECT_EQ(box->GetElementCount(), 0);
    Type(box, "q");
    EXPECT_EQ(Visible(box), "q");
    Key(box, 8);
    EXPECT_EQ(Visible(box), "");
}

TEST_F(EditBoxTest, CaretMovesBetweenLines)
{
    RichEditBox* box = MakeEdit(150, 60, 0);
    box->SetFontSize(kFont);
    box->TakeFocus();
    box->AddText("abcd\r\nef\r\nghij");
    Key(box, 38); // up from the end of "ghij"
    ASSERT_NE(box->GetCaretElement(), nullptr);
    EXPECT_EQ(box->GetCaretElement()->lineTop, 16);
    Key(box, 38);
    ASSERT_NE(box->GetCaretElement(), nullptr);
    EXPECT_EQ(box->GetCaretElement()->lineTop, 0);
    Key(box, 38); // first line: stays
    EXPECT_EQ(box->GetCaretElement()->lineTop, 0);
    Key(box, 40);
    EXPECT_EQ(box->GetCaretElement()->lineTop, 16);
    Key(box, 40);
    Key(box, 40);
    EXPECT_EQ(box->GetCaretElement(), nullptr);
}

TEST_F(EditBoxTest, HintClearsOnTheFirstKey)
{
    RichEditBox* box = Line();
    box->ShowHint("type here", 0x808080);
    EXPECT_TRUE(box->IsHintShown());
    EXPECT_EQ(box->GetHead()->color, 0x808080u);
    Type(box, "x");
    EXPECT_FALSE(box->IsHintShown());
    EXPECT_EQ(Visible(box), "x");
}

TEST_F(EditBoxTest, TabHandsTheCaretToTheNextField)
{
    RichEditBox* first = Line();
    RichEditBox* second = Line();
    first->TakeFocus();
    first->SetNextField(second);
    second->HideCaret();
    Key(first, 9);
    EXPECT_TRUE(second->GetCaretCanvas()->IsShown());
}

TEST_F(EditBoxTest, CtrlVPastesAndPlainVIsNoEditingKey)
{
    RichEditBox* box = Line();
    EXPECT_EQ(box->OnEditKey(86, 0), 0u);
    SetControlKeyProbe([] { return true; });
    EXPECT_EQ(box->OnEditKey(86, 0), 1u); // without a display the clipboard stays shut
    SetControlKeyProbe(nullptr);
    EXPECT_EQ(Visible(box), "");
}

TEST_F(EditBoxTest, CtrlVGoesByTheControlKeyOfItsOwnKeyEvent)
{
    RichEditBox* box = Line();
    // The event is handled at a frame: the thread may have taken Control's release by then, and
    // this thread has taken no key message at all.
    ASSERT_EQ(qrwtest::RunOnUiThread([&] {
                  ASSERT_TRUE(OpenClipboard(HWND{}));
                  EmptyClipboard();
                  HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 4);
                  std::strcpy(static_cast<char*>(GlobalLock(block)), "y");
                  GlobalUnlock(block);
                  SetClipboardData(CF_TEXT, block);
                  CloseClipboard();
                  InputState held{};
                  held.dwKeyDown = 86;
                  held.dwFlags = INPUT_FLAG_CONTROL_HELD;
                  box->OnKeyDown(&held);
                  InputState plain{};
                  plain.dwKeyDown = 86;
                  box->OnKeyDown(&plain);
              }),
              0);
    EXPECT_EQ(Visible(box), "y");
}

} // namespace

// A box goes with all of its parts: its canvases, the selection canvas and the caret on it.
TEST_F(EditBoxTest, ADeletedBoxLeavesNoPartBehind)
{
    const struct {
        const char* what;
        bool edit;
        DWORD style;
    } cases[] = {
        {"plain text box", false, 0},
        {"selectable text box", false, RICH_SELECTABLE},
        {"edit box", true, 0},
    };
    for (const auto& c : cases) {
        const size_t before = objects->GetObjectCount();
        RichTextBox* box = c.edit ? MakeEdit(150, 60, c.style) : MakeBox(150, 60, c.style);
        box->AddText("ab");
        EXPECT_GT(objects->GetObjectCount(), before + 1) << c.what;
        root->DeleteObject(box, FALSE);
        EXPECT_EQ(objects->GetObjectCount(), before) << c.what;
    }
}
