// The framed input box and its digits-only edit box with the default skin: typed characters
// through the window, the length limit, bold text and the stretched frame.

#include "framework/panels/EditBox.h"
#include "framework/panels/InputBox.h"

#include <string>

#include "engine/objects/CanvasObject.h"
#include "engine/richtext/RichTextElement.h"
#include "tests/framework/panels/PanelScene.h"

namespace {

constexpr WPARAM VK_SHIFT_KEY = 0x10;
constexpr WPARAM VK_BACKSPACE = 0x08;

CInputBox* MakeBox(PanelScene& s)
{
    auto* box = s.Add(new CInputBox);
    box->SetWidth(120);
    box->MoveTo(100, 60);
    box->Show();
    box->Refresh();
    box->SetFocus();
    s.Frames(20);
    return box;
}

TEST(EditBoxTest, TypingTakesDigitCharactersOnly)
{
    const struct {
        const char* what;
        WPARAM key;
        WPARAM character;
        bool taken;
    } cases[] = {
        {"a main-row digit", '5', '5', true},   {"a numeric-pad digit", 0x67, '7', true},
        {"Shift+1 gives '!'", '1', '!', false}, {"a letter", 'A', 'a', false},
        {"the space bar", 0x20, ' ', false},    {"a full stop", 0xBE, '.', false},
        {"a minus sign", 0xBD, '-', false},     {"a markup bracket", 0xBC, '<', false},
    };
    EXPECT_EQ(0, RunEngineUi([&] {
                  PanelScene s;
                  CInputBox* box = MakeBox(s);
                  for (const auto& c : cases) {
                      box->Clear();
                      if (c.character == '!')
                          s.h.Post(WM_KEYDOWN, VK_SHIFT_KEY, 1);
                      s.Type(c.key, c.character);
                      EXPECT_EQ(box->GetText(), c.taken ? std::string(1, static_cast<char>(c.character)) : "")
                          << c.what;
                  }
              }));
}

TEST(EditBoxTest, WithoutTheTypingFlagOnlyTheOwnerChangesTheText)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  CInputBox* box = MakeBox(s);
                  box->SetText("12");
                  s.Type(VK_BACKSPACE, 0);
                  EXPECT_EQ(box->GetText(), "1") << "Backspace edits with the flag";
                  box->SetEditFlags(EDIT_FLAG_BOLD);
                  EXPECT_EQ(box->GetEditFlags(), EDIT_FLAG_BOLD);
                  s.Type('3', '3');
                  s.Type(VK_BACKSPACE, 0);
                  EXPECT_EQ(box->GetText(), "1");
                  box->Clear();
                  box->SetText("42");
                  EXPECT_EQ(box->GetText(), "42");
              }));
}

TEST(EditBoxTest, TheMaximumLengthAndBoldText)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  CInputBox* box = MakeBox(s);
                  box->SetMaxLength(8);
                  box->SetText("1234567890");
                  EXPECT_EQ(box->GetText(), "12345678");
                  s.Type('9', '9');
                  EXPECT_EQ(box->GetText(), "12345678");
                  // Bold is on by default, for set and typed text alike.
                  box->Clear();
                  box->SetText("1");
                  s.Type('2', '2');
                  box->SetEditFlags(EDIT_FLAG_TYPING);
                  s.Type('3', '3');
                  EXPECT_EQ(box->GetText(), "123");
                  std::string bold;
                  for (const RichElement* e = box->GetEditBox()->GetHead(); e; e = e->next)
                      bold += (e->flags & ELEMENT_BOLD) ? 'b' : '-';
                  EXPECT_EQ(bold, "bb-");
              }));
}

TEST(EditBoxTest, TheFrameStretchesBetweenUnscaledCorners)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  PanelScene s;
                  CInputBox* box = MakeBox(s);
                  const ImageRef frame = s.Frame("InputBoxBkg");
                  ASSERT_EQ(frame.width, 60);
                  box->SetWidth(90);
                  CanvasObject* face = box->GetFace();
                  EXPECT_EQ(face->GetCanvasWidth(), 90);
                  EXPECT_EQ(face->GetCanvasHeight(), frame.height);
                  EXPECT_DOUBLE_EQ(box->GetEditBox()->GetHeight(), 14);
                  EXPECT_EQ(box->GetEditBox()->GetFontSize(), 12) << "the text fits the 14-pixel line";
                  EXPECT_DOUBLE_EQ(face->GetLeft(), box->GetLeft());
                  // The corner cells (20 pixels) are the image's own; the interior is the edit colour.
                  auto* source = s.Add(new CInputBox);
                  for (int x : {0, 1, 19}) {
                      EXPECT_EQ(face->GetPixelColor(x, 0), source->GetFace()->GetPixelColor(x, 0)) << x;
                      EXPECT_EQ(face->GetPixelColor(89 - x, 0), source->GetFace()->GetPixelColor(59 - x, 0)) << x;
                  }
                  EXPECT_EQ(box->GetEditBox()->GetBackCanvas()->GetKeyColor(), 0xDCF0E6u);
                  EXPECT_EQ(face->GetPixelColor(45, frame.height / 2), 0xDCF0E6u);
                  EXPECT_EQ(face->GetPixelColor(2, 2), 0xDCF0E6u) << "a two-pixel rim of the frame stays";
                  EXPECT_EQ(face->GetPixelColor(1, 1), source->GetFace()->GetPixelColor(1, 1));
                  box->FillRect(0, 0, 90, 4, 0xFF00FF);
                  EXPECT_EQ(face->GetPixelColor(0, 0), source->GetFace()->GetPixelColor(0, 0))
                      << "the key colour paints nothing";
                  box->SetSize(-1, 10);
                  EXPECT_EQ(face->GetCanvasWidth(), 90) << "negative sizes are ignored";
              }));
}

} // namespace
